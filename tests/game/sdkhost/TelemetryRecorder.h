#pragma once
// A bridge object that records what reaches the SDK's telemetry (and can be told to throw), for
// tests of the telemetry gate and the diagnostics that send through it. Registered under the SDK
// bridge's class name while alive; the bridge is initialised with it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/JavaInterop.h"
#include "sdk/YaravoSdkKelm.h"
#include "tests/sdk/SdkTestSupport.h"

namespace Quorvel::testing {

class TelemetryRecorder {
public:
    struct Bridge : engine::java::JavaObject {
        std::vector<std::pair<std::string, std::string>> tracked;
        bool throwOnTrack = false;
        std::string_view className() const override { return YaravoSDK::YaravoSdkKelm::BridgeClass; }
        engine::java::JavaValue Invoke(std::string_view method, engine::java::JavaArgs args) override {
            if (method == "trackEvent") {
                if (throwOnTrack) throw engine::java::JavaException("java.lang.IllegalStateException", "telemetry is off");
                tracked.emplace_back(args[0].AsString().value_or(""), args[1].AsString().value_or(""));
            }
            return {};
        }
    };

    TelemetryRecorder() {
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        engine::java::ClassRegistry::Register(YaravoSDK::YaravoSdkKelm::BridgeClass,
                                              [b = bridge](engine::java::JavaArgs) -> engine::java::JavaRef { return b; });
        YaravoSDK::YaravoSdkKelm::Initialize(std::string("{}"));
    }
    ~TelemetryRecorder() {
        YaravoSDK::YaravoSdkKelm::ResetForColdStart();
        engine::java::ClassRegistry::Unregister(YaravoSDK::YaravoSdkKelm::BridgeClass);
    }
    TelemetryRecorder(const TelemetryRecorder&) = delete;
    TelemetryRecorder& operator=(const TelemetryRecorder&) = delete;

    const std::vector<std::pair<std::string, std::string>>& tracked() const { return bridge->tracked; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [n, p] : bridge->tracked) out.push_back(n);
        return out;
    }
    // The properties of the last event of that name, parsed (null when there is none).
    nlohmann::ordered_json Last(const std::string& name) const {
        for (auto it = bridge->tracked.rbegin(); it != bridge->tracked.rend(); ++it)
            if (it->first == name) return nlohmann::ordered_json::parse(it->second);
        return nullptr;
    }
    void clear() { bridge->tracked.clear(); }

    std::shared_ptr<Bridge> bridge = std::make_shared<Bridge>();
};

}  // namespace Quorvel::testing
