#pragma once
// Follows every cloud save from request to the SDK's confirmation and reports it as "host_cloud_"
// telemetry and "[DrembleCloudDiag] " log lines. A request gets an operation id; when the SDK
// starts saving, the pending request becomes the active operation, and the state after saving
// closes it as saved or failed. Snapshots are described by a summary (size, an 8-digit SHA-256
// prefix, counts and a few values), never by their content.
//
// Process-wide: sign-out does not clear it. Main thread only.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvel {

class DrembleCloudDiagnostics {
public:
    struct SnapshotSummary {
        int32_t Bytes = 0;
        int32_t SchemaVersion = 0;
        int32_t ResourceCount = 0;
        int32_t WalletCount = 0;
        int32_t Coin = 0;
        int32_t Level = 0;
        int32_t Arena = 0;
        int32_t TransactionCount = 0;
        int32_t RedeemCount = 0;
        int64_t WalletSavedAt = 0;
        std::string Hash8 = "empty";

        static SnapshotSummary Empty();
        static SnapshotSummary FromJson(const std::string& json);
        // The telemetry fields, in their order.
        nlohmann::ordered_json ToProperties() const;
        std::string ToLog() const;
    };

    // Connects the cloud-write gate, the snapshot provider and the SDK host to these records.
    static void InstallHooks();
    static void UninstallHooks();

    static void RecordSaveRequested(const std::string& reason, const std::string& mode);
    static void RecordWriteBlocked(const std::string& action, const std::string& reason, const std::string& cause);
    static void RecordSnapshotBuilt(const std::string& json);
    static void RecordSnapshotApplyStarted(const std::string& json);
    static void RecordSnapshotApplied(const std::string& json);
    static void RecordSnapshotApplySkipped(const std::string& json, const std::string& cause);
    static void RecordSnapshotApplyFailed(const std::string& json, const std::string& errorType);
    // Acts only on "CloudSyncStateChanged".
    static void HandleSdkEvent(const std::string& eventName, const std::string& payloadJson);

    // 16 lower-case hexadecimal digits of a fresh random id.
    static std::string NewOperationId();
    // The first 4 bytes of the SHA-256 of the text, as 8 lower-case hexadecimal digits.
    static std::string HashPrefix(const std::string& text);

    // Read access for tests; the reset puts everything back as at process start.
    static const std::string& PendingId();
    static const std::string& ActiveId();
    static const SnapshotSummary& LastBuilt();
    static void ResetForTests();

private:
    static nlohmann::ordered_json Operation(const std::string& id, const std::string& reason, const std::string& mode);
    static void RecordSaveResult(const std::string& result, const std::string& error);
    static void Track(const std::string& name, const nlohmann::ordered_json& fields);
};

}  // namespace Quorvel
