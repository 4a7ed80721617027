#pragma once
// Base of cloud snapshot providers: the host builds its current snapshot and adopts one the SDK
// has merged. Both run on the main thread.
#include <optional>
#include <string>

namespace YaravoSDK {

class YaravoSdkSnapshotProvider {
public:
    virtual ~YaravoSdkSnapshotProvider() = default;
    // The host's current cloud snapshot as JSON text; absent means no snapshot.
    virtual std::optional<std::string> BuildSnapshot() = 0;
    virtual void ApplySnapshot(const std::optional<std::string>& dataJson) = 0;
};

}  // namespace YaravoSDK
