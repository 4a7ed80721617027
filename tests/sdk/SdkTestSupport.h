#pragma once
// Shared fixtures of the SDK bridge tests: a log recorder, a stepped world whose frames drain the
// dispatcher, a recorder of the events the bridge hands out, and a bridge reset between tests.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <clocale>
#include <locale>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "tests/support/LogRecorder.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace YaravoSDK::testing {

using engine::testing::LogRecorder;

// Decimal commas for C++ streams and, where the machine has one, for the C library too.
class CommaLocale {
public:
    CommaLocale() : before_(std::setlocale(LC_ALL, nullptr)), global_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    }
    ~CommaLocale() {
        std::locale::global(global_);
        std::setlocale(LC_ALL, before_.c_str());
    }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::string before_;
    std::locale global_;
};

// A snapshot provider whose answers the test sets.
class TestProvider : public YaravoSdkSnapshotProvider {
public:
    std::function<std::optional<std::string>()> build = [] { return std::optional<std::string>("{\"v\":1}"); };
    std::function<void(const std::optional<std::string>&)> apply = [](const auto&) {};
    std::optional<std::string> BuildSnapshot() override { return build(); }
    void ApplySnapshot(const std::optional<std::string>& d) override { apply(d); }
};

// Every event a handler of the bridge received, in order. Subscribes while alive.
class EventLog {
public:
    EventLog() { YaravoSdkKelm::OnEvent += Handler(); }
    ~EventLog() { YaravoSdkKelm::OnEvent -= Handler(); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::pair<std::string, std::string>> events() const {
        std::lock_guard g(lock_);
        return events_;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events()) out.push_back(e.first);
        return out;
    }
    // Payloads of one event, in order.
    std::vector<std::string> payloadsOf(std::string_view name) const {
        std::vector<std::string> out;
        for (auto& e : events())
            if (e.first == name) out.push_back(e.second);
        return out;
    }
    void clear() {
        std::lock_guard g(lock_);
        events_.clear();
    }

private:
    SdkEventHandler Handler() {
        return SdkEventHandler(this, [this](const std::string& e, const std::string& p) {
            std::lock_guard g(lock_);
            events_.emplace_back(e, p);
        });
    }
    mutable std::mutex lock_;
    std::vector<std::pair<std::string, std::string>> events_;
};

// A world with one scene; each Frame() runs one engine frame (the dispatcher's driver drains in
// it). The bridge and the queue start empty and are left empty.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() {
        YaravoSdkKelm::ResetForColdStart();
        world_ = std::make_unique<engine::World>();
        world_->scenes().Register("Main", [](engine::Scene&) {});
        world_->scenes().LoadScene("Main");
        // Whatever an earlier test left queued runs now, not in this test's frames.
        KelmMainThreadDispatcher::Drain();
    }
    ~BridgeTest() override {
        YaravoSdkKelm::ResetForColdStart();
        world_.reset();
        KelmMainThreadDispatcher::Drain();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Step(1.0 / 60);
    }
    engine::World& world() { return *world_; }
    void DestroyWorld() { world_.reset(); }

    std::unique_ptr<engine::World> world_;
};

}  // namespace YaravoSDK::testing
