#pragma once
// Calls from the shell into the cloud-save layer, which is built on top of it. That layer installs
// the hooks when it starts; while a hook is empty the caller goes on as when the layer is absent.
#include <functional>
#include <string>

#include "game/shell/ResourceType.h"

namespace Quorvel {

struct CloudSaveHooks {
    // DrembleSnapshotProvider.NotifyWalletChanged(type): stamps the wallet's change time for the
    // cloud snapshot. Called after each wallet change, before the record is saved.
    static inline std::function<void(ResourceType)> NotifyWalletChanged;
    // DrembleCloudDirty.Mark(reason): asks for a debounced cloud save. A failure there is logged
    // by the caller and does not stop it.
    static inline std::function<void(const std::string& reason)> Mark;
    // DrembleCloudDirty.SaveNow(reason): asks for a cloud save at once (a won level).
    static inline std::function<void(const std::string& reason)> SaveNow;
};

}  // namespace Quorvel
