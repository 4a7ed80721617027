#pragma once
// Shared fixtures of the shell tests: a log recorder, an encoder/decoder of the saved form that
// does not use the game's code, and a world with an in-memory preference store and a settable
// wall clock. No save problem is pending at the start or left at the end.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "tests/support/LogRecorder.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/SaveProblemNotice.h"

namespace Quorvel::testing {

using engine::testing::LogRecorder;

// Base64 through OpenSSL and raw DEFLATE through zlib directly: an encoder and decoder of the
// saved form that share nothing with the game's codec. A zlib or gzip header fails to decode.
inline std::string Base64Of(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

inline std::optional<std::string> BytesOfBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(3 * text.size() / 4, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

inline std::string RawDeflate(std::string_view data, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::optional<std::string> RawInflate(std::string_view data) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[4096];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// The saved form of a JSON text at a given DEFLATE level.
inline std::string EncodeSaved(std::string_view jsonText, int level = 9) { return Base64Of(RawDeflate(jsonText, level)); }

inline std::optional<std::string> DecodeSaved(std::string_view saved) {
    auto bytes = BytesOfBase64(saved);
    if (!bytes) return std::nullopt;
    return RawInflate(*bytes);
}

// A world with a fresh in-memory preference store, an empty save store and a wall clock that
// reads `now`. Hooks into later layers start empty.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        InstallStore(std::make_unique<engine::MemoryPreferenceStore>());
        PlayerPrefsHelper::ResetInMemoryStore();
        SaveProblemNotice::Reset();
        engine::WallClock::SetSource([this] { return now; });
        CloudSaveHooks::NotifyWalletChanged = nullptr;
        CloudSaveHooks::Mark = nullptr;
        CloudSaveHooks::SaveNow = nullptr;
    }
    ~ShellTest() override {
        world.reset();
        engine::WallClock::ResetToSystem();
        CloudSaveHooks::NotifyWalletChanged = nullptr;
        CloudSaveHooks::Mark = nullptr;
        CloudSaveHooks::SaveNow = nullptr;
        PlayerPrefsHelper::ResetInMemoryStore();
        SaveProblemNotice::Reset();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }

    void InstallStore(std::unique_ptr<engine::MemoryPreferenceStore> s) {
        store = s.get();
        engine::PreferenceStore::SetCurrent(std::move(s));
    }
    // What a restart of the program would read: only what was flushed, in a fresh process state.
    void Restart() {
        world.reset();
        InstallStore(store->ReopenFlushed());
        PlayerPrefsHelper::ResetInMemoryStore();
        world = std::make_unique<engine::World>();
    }

    // Adds a root object with the component; it wakes at once.
    template <class T>
    T& Place(const std::string& name) {
        return world->CreateObject(name).AddComponent<T>();
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::MemoryPreferenceStore* store = nullptr;
    int64_t now = 1'700'000'000'000;
};

}  // namespace Quorvel::testing
