// libFuzzer target for the saved progress: the "PlayerPrefs" entry and the wallet record inside
// it, read at start-up by the save store, the wallet and the heart producer, which then play a
// little (spend and refill hearts, grant unlimited hearts) and save. The first byte picks what the
// rest is:
//   0  the entry as stored (Base64 of raw DEFLATE of JSON text)
//   1  the store's JSON text, encoded here, so mutations reach the decoder's far side
//   2  three lines: the refill period start, the end of unlimited hearts, then the "Resources"
//      record, placed in an otherwise ordinary store
// A crash, a sanitizer report (an overflow in the heart arithmetic among them) or a store that
// does not read back as it was saved is a finding. Seeds: fuzz/corpus/save/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "game/shell/CompressionHelper.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"

namespace {

using Quorvel::PlayerPrefsHelper;
using Json = nlohmann::ordered_json;

constexpr int64_t kNow = 1'718'000'000'000;

// The text of the "PlayerPrefs" entry for this input; empty when the input gives none.
std::string EntryFor(std::string_view input) {
    if (input.empty()) return {};
    const char mode = input.front();
    input.remove_prefix(1);
    switch (mode) {
        case 0: return std::string(input);
        case 1: return Quorvel::CompressionHelper::CompressString(input);
        case 2: {
            const size_t a = input.find('\n');
            const size_t b = a == std::string_view::npos ? a : input.find('\n', a + 1);
            if (b == std::string_view::npos) return {};
            Json prefs = Json::object();
            prefs[Quorvel::Game_Config::HeartProducerCalculateTimeKey] = std::string(input.substr(0, a));
            prefs[Quorvel::Game_Config::InfiniteHeartExpireTimeKey] = std::string(input.substr(a + 1, b - a - 1));
            prefs[Quorvel::Game_Config::SaveResourceKey] = std::string(input.substr(b + 1));
            prefs["LastSeenTutorial"] = 3;
            // Texts that are not UTF-8 cannot be written as JSON: such a save cannot exist.
            std::string text;
            try {
                text = prefs.dump(2);
            } catch (const Json::exception&) {
                return {};
            }
            return Quorvel::CompressionHelper::CompressString(text);
        }
        default: return {};
    }
}

void CheckReadsBackAsSaved() {
    const auto again = PlayerPrefsHelper::LoadPrefsWithCompressedStringTemporarily(PlayerPrefsHelper::GetPrefsAsCompressedString());
    if (!again || *again != PlayerPrefsHelper::prefs()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        engine::Log::SetEnabled(false);
        engine::WallClock::SetFixed(kNow);
        return true;
    }();
    (void)once;
    const std::string entry = EntryFor(std::string_view(reinterpret_cast<const char*>(data), size));
    if (entry.empty() && size > 0 && data[0] != 0) return 0;

    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->SetString(PlayerPrefsHelper::kEntryKey, entry);
    engine::PreferenceStore::SetCurrent(std::move(store));
    PlayerPrefsHelper::ResetInMemoryStore();
    engine::WallClock::SetFixed(kNow);

    {
        engine::World world;
        world.scenes().Register("Loader", [](engine::Scene&) {});
        world.scenes().LoadScene("Loader");
        world.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        auto& wallet = world.CreateObject("Resource Manager").AddComponent<Quorvel::ResourceManager>();
        auto& hearts = world.CreateObject("HeartProducer").AddComponent<Quorvel::HeartProducer>();
        world.StepFrames(1);  // the producer refreshes at its first frame
        CheckReadsBackAsSaved();

        hearts.GetNextGenerateTime();
        wallet.DecResourceValue(Quorvel::ResourceType::Heart, 1);
        engine::WallClock::SetFixed(kNow + 95 * 60'000);
        hearts.Refresh();
        hearts.GetNextGenerateTime();
        hearts.ActiveInfiniteHeart(3'600'000);
        wallet.IncResourceValue(Quorvel::ResourceType::Coin, 2'000'000'000);
        CheckReadsBackAsSaved();
    }
    engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    PlayerPrefsHelper::ResetInMemoryStore();
    return 0;
}
