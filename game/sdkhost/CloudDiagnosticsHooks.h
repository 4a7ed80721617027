#pragma once
// Calls from the cloud-save layer into the cloud-save diagnostics, which are built on top of it.
// The diagnostics install them when they start; while an entry is empty nothing is reported.
#include <functional>
#include <string>

namespace Quorvel {

struct CloudDiagnosticsHooks {
    // A cloud save was asked for; mode "debounced" (Mark) or "immediate" (SaveNow).
    static inline std::function<void(const std::string& reason, const std::string& mode)> RecordSaveRequested;
    // A cloud save request was refused by the gate.
    static inline std::function<void(const std::string& action, const std::string& reason, const std::string& cause)>
        RecordWriteBlocked;
    static inline std::function<void(const std::string& json)> RecordSnapshotBuilt;
    // The life of one merged snapshot handed back by the SDK.
    static inline std::function<void(const std::string& json)> RecordSnapshotApplyStarted;
    static inline std::function<void(const std::string& json)> RecordSnapshotApplied;
    static inline std::function<void(const std::string& json, const std::string& cause)> RecordSnapshotApplySkipped;
    static inline std::function<void(const std::string& json, const std::string& errorType)> RecordSnapshotApplyFailed;

    static void ResetAll() {
        RecordSaveRequested = nullptr;
        RecordWriteBlocked = nullptr;
        RecordSnapshotBuilt = nullptr;
        RecordSnapshotApplyStarted = nullptr;
        RecordSnapshotApplied = nullptr;
        RecordSnapshotApplySkipped = nullptr;
        RecordSnapshotApplyFailed = nullptr;
    }
};

}  // namespace Quorvel
