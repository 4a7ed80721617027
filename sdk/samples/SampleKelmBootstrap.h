#pragma once
// The smallest complete host of the SDK bridge: read the configuration file, initialise, install
// the built-in UI, register a snapshot provider, start the SDK, acknowledge purchases (logging
// them, granting nothing) and forward the app's lifecycle. The game's own host does more; this one
// shows the order of calls.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "sdk/YaravoSdkKelm.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace YaravoSDK::Samples {

class SampleKelmBootstrap : public engine::Component {
public:
    static constexpr const char* kConfigFile = "config/yvsdk_direct_config.json";
    static constexpr double ConfigLoadTimeoutSeconds = 5.0;

    // An opaque snapshot kept in the preference store under "yvsdk_sample_snapshot".
    class SampleSnapshotProvider : public YaravoSdkSnapshotProvider {
    public:
        static constexpr const char* kPreferenceKey = "yvsdk_sample_snapshot";
        std::optional<std::string> BuildSnapshot() override;
        void ApplySnapshot(const std::optional<std::string>& dataJson) override;
        void MarkDirty();

    private:
        std::string _data = "{}";
    };

    void Awake() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    const std::set<std::string>& processedTransactions() const { return _processedTransactions; }

private:
    engine::Routine LoadConfig();
    void InitializeWith(const std::string& configJson);
    void HandleEvent(const std::string& event, const std::string& payloadJson);
    void HandlePurchase(const std::string& event, const std::string& payloadJson);

    std::shared_ptr<SampleSnapshotProvider> _snapshotProvider;
    std::string _configPath;  // inside the read-only asset folder
    std::set<std::string> _processedTransactions;
    bool _subscribed = false;
};

}  // namespace YaravoSDK::Samples
