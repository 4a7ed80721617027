#pragma once
// The stand-in SDK driven through the real bridge and dispatcher: each test installs it over a
// fresh data folder, in threaded or manual-pump mode, and runs worker and frames until what it
// waits for has happened.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/JSONObject.h"
#include "sdk/standin/KelmBridgeStandin.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/sdk/SdkTestSupport.h"

namespace YaravoSDK::testing {

inline std::string StandinConfig(const std::string& userId = "player-1") {
    return R"({"appId":"quorvel-dev","standin":{"account":{"userId":")" + userId +
           R"(","displayName":"Tess"},"bootstrap":{"stageDelayMs":0},"cloud":{"debounceMs":0}}})";
}

class StandinTest : public BridgeTest {
protected:
    ~StandinTest() override {
        // The worker may still raise an event; the bridge goes first so nothing reaches handlers.
        if (standin) standin->Call("onHostDestroy");
        standin.reset();
        Standin::KelmBridgeStandin::Uninstall();
    }

    void Install(bool manual, std::optional<std::string> scenario = std::nullopt) {
        manual_ = manual;
        Standin::KelmBridgeStandin::Install({dir.path(), manual, std::move(scenario)});
    }
    // Initialises through the bridge, registers the provider and starts the SDK.
    void Start(bool manual, std::optional<std::string> scenario = std::nullopt, const std::string& config = StandinConfig()) {
        Install(manual, std::move(scenario));
        ASSERT_TRUE(YaravoSdkKelm::Initialize(config));
        standin = Standin::KelmBridgeStandin::Latest();
        ASSERT_TRUE(standin);
        YaravoSdkKelm::SetSnapshotProvider(provider);
        YaravoSdkKelm::Bootstrap();
    }

    // Steps the worker (pump mode) and frames until pred holds; false after the time-out.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (manual_ && standin) standin->Pump();
            Frame();
            if (!manual_) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool Saw(const std::string& name) const {
        for (auto& n : events.names())
            if (n == name) return true;
        return false;
    }
    bool SawEnd() const { return Saw("BootstrapReady") || Saw("BootstrapBlocked"); }

    // Events as "Name" or "Name:<its key value>", in order.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (auto& [name, payload] : events.events()) {
            JSONObject p(payload);
            std::string key;
            for (const char* k : {"stage", "state", "errorCode", "chain"})
                if (auto v = p[k]) {
                    key = v->str();
                    break;
                }
            out.push_back(key.empty() ? name : name + ":" + key);
        }
        return out;
    }

    engine::test::TempDir dir;
    std::shared_ptr<TestProvider> provider = std::make_shared<TestProvider>();
    std::shared_ptr<Standin::KelmBridgeStandin> standin;
    EventLog events;
    bool manual_ = false;
};

}  // namespace YaravoSDK::testing
