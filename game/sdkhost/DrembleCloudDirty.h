#pragma once
// The cloud-write gate. Every request to save the cloud copy, from anywhere in the game, passes
// here: Mark for a save the SDK may put off a little, SaveNow for one at once. Requests are
// refused while a merged snapshot is being applied (the apply's own changes must not be sent back)
// and before the SDK has reported ready (an empty snapshot must not overwrite the remote copy).
// A refused request is dropped, not queued. Main thread only.
#include <cstdint>
#include <string>

namespace Quorvel {

class DrembleCloudDirty {
public:
    static void SetSdkReady(bool ready);
    static bool IsSdkReady() { return _sdkReady; }
    static bool IsApplyingSnapshot() { return _notificationSuppressionDepth > 0; }
    static int32_t SuppressionDepth() { return _notificationSuppressionDepth; }
    static void BeginSnapshotApply();
    static void EndSnapshotApply();

    static void Mark(const std::string& reason);
    static void SaveNow(const std::string& reason);

    // Back to the state at process start (gate shut, no apply under way). Tests and a restart of
    // the program inside one process use it.
    static void Reset();

private:
    static bool Allow(const std::string& action, const std::string& reason);

    static inline bool _sdkReady = false;
    static inline int32_t _notificationSuppressionDepth = 0;
};

}  // namespace Quorvel
