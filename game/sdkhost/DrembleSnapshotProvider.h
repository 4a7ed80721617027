#pragma once
// The game's cloud snapshot: a JSON document (schema version 2) built from the save store, never
// from live objects, and the adoption of a snapshot the SDK has merged. Beside it, the save-store
// keys the SDK host keeps next to the game's own records: the purchases and redeem codes already
// delivered, the claimed pass prizes and the wallet timestamp that lets the SDK tell which side's
// wallet is newer.
//
// The instance holds no state; everything else is static and works on the save store. Main
// thread only (the bridge serves the SDK's requests there).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ResourceType.h"
#include "sdk/YaravoSdkSnapshotProvider.h"

namespace Quorvel {

class DrembleSnapshotProvider final : public YaravoSDK::YaravoSdkSnapshotProvider {
public:
    static constexpr int SchemaVersion = 2;
    static constexpr const char* ProcessedTransactionsKey = "Snapshot.processedTransactions";
    static constexpr const char* ProcessedRedeemsKey = "Snapshot.processedRedeems";
    static constexpr const char* WalletSavedAtKey = "Snapshot.walletSavedAt";
    static constexpr const char* PassClaimsKey = "Snapshot.membershipPassClaims";
    static constexpr const char* WalletSavedAtField = "savedAt";

    // Amounts that count as progress rather than wallet: they never move the wallet timestamp
    // and travel under "resources".
    static bool IsProgressType(ResourceType type);

    // Always builds, whatever the gate says.
    std::optional<std::string> BuildSnapshot() override;
    // Adopts a merged snapshot. An amount beyond 32 bits fails it: the failure is reported and
    // rethrown, and what was written before it stays written.
    void ApplySnapshot(const std::optional<std::string>& dataJson) override;

    static std::string BuildSnapshotText();

    static bool IsTransactionProcessed(const std::string& key);
    static void MarkTransactionProcessed(const std::string& key);
    static bool IsRedeemProcessed(const std::string& key);
    static void MarkRedeemProcessed(const std::string& key);

    // "<season id>:<level index>.<slot in lower case>"; an empty slot gives an empty slot part.
    static std::string ComposePassClaimKey(int64_t seasonId, int32_t levelIndex, std::string_view slot);
    static std::set<std::string> ReadPassClaimSet();
    static bool IsPassRewardClaimed(int64_t seasonId, int32_t levelIndex, std::string_view slot);
    static void MarkPassRewardClaimed(int64_t seasonId, int32_t levelIndex, std::string_view slot);

    // Called by the wallet after every change, before it saves its record.
    static void NotifyWalletChanged(ResourceType type);
    // The stamp rises strictly with every call, also within one millisecond or after the clock
    // went back.
    static void TouchWalletStamp();
    static int64_t ReadWalletSavedAt();
    static void WriteWalletSavedAt(int64_t value);

    // Stored string lists: the distinct texts in order of first appearance; anything unreadable
    // reads as empty.
    static std::vector<std::string> ReadStringList(const std::string& key);
    static void WriteStringList(const std::string& key, const std::vector<std::string>& values);

    // Fills the shell's cloud-save hooks and the SDK host's cloud entries with this layer.
    static void InstallHooks();
    static void UninstallHooks();
};

}  // namespace Quorvel
