/*
 * Passes save requests through Allow, reports the admitted ones to the diagnostics and then hands
 * them to the SDK. The ready flag and the depth of snapshot applies decide together, and both must
 * permit the request.
 */
#include "game/sdkhost/DrembleCloudDirty.h"

#include <exception>

#include "engine/platform/Log.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

using engine::Log;

void DrembleCloudDirty::SetSdkReady(bool ready) {
    _sdkReady = ready;
    Log::Info(std::string("[DrembleCloud] SDK 云同步写入门状态: ") + (ready ? "READY" : "BLOCKED"));
}

void DrembleCloudDirty::BeginSnapshotApply() { ++_notificationSuppressionDepth; }

void DrembleCloudDirty::EndSnapshotApply() {
    // An unmatched End stays at 0. At -1 the next Begin would only reach 0, and its apply would
    // not hold requests back.
    if (_notificationSuppressionDepth > 0) --_notificationSuppressionDepth;
}

bool DrembleCloudDirty::Allow(const std::string& action, const std::string& reason) {
    // Checked first, so a request refused during an apply is not reported as blocked, even when
    // the SDK is not ready.
    if (IsApplyingSnapshot()) {
        Log::Info("[DrembleCloud] 快照应用期间忽略 " + action + "(" + reason + ")");
        return false;
    }
    if (!_sdkReady) {
        Log::Warning("[DrembleCloud] BootstrapReady 前阻止 " + action + "(" + reason + ")，避免空快照覆盖远端");
        if (CloudDiagnosticsHooks::RecordWriteBlocked)
            CloudDiagnosticsHooks::RecordWriteBlocked(action, reason, "bootstrap_not_ready");
        return false;
    }
    return true;
}

void DrembleCloudDirty::Mark(const std::string& reason) {
    if (!Allow("mark_dirty", reason)) return;
    // Recorded before the SDK call, so a SAVING event raised inside that call finds the request
    // pending.
    if (CloudDiagnosticsHooks::RecordSaveRequested) CloudDiagnosticsHooks::RecordSaveRequested(reason, "debounced");
    try {
        YaravoSDK::YaravoSdkKelm::MarkCloudDirty(reason);
    } catch (const std::exception& e) {
        Log::Warning("[DrembleCloud] MarkCloudDirty 失败(" + reason + "): " + e.what());
    }
}

void DrembleCloudDirty::SaveNow(const std::string& reason) {
    if (!Allow("save_now", reason)) return;
    if (CloudDiagnosticsHooks::RecordSaveRequested) CloudDiagnosticsHooks::RecordSaveRequested(reason, "immediate");
    // A failure is logged and goes no further; the caller is not told.
    try {
        YaravoSDK::YaravoSdkKelm::SaveCloudNow(reason);
    } catch (const std::exception& e) {
        Log::Warning("[DrembleCloud] SaveCloudNow 失败(" + reason + "): " + e.what());
    }
}

void DrembleCloudDirty::Reset() {
    _sdkReady = false;
    _notificationSuppressionDepth = 0;
}

}  // namespace Quorvel
