#pragma once
// Grants a list of reward lines all or nothing. Before the first line the three save-store keys a
// grant can change ("Resources", "MembershipPass", "InfiniteHeartExpireTime") are written to a
// journal under "Snapshot.pendingRewardTransaction." + the transaction key; a failed line puts
// them back. The journal stays until the caller commits, so a grant cut short by the end of the
// process is rolled back before anything else touches the wallet: at the next start, or when the
// same key is granted again.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/sdkhost/DrembleRewardAdapter.h"

namespace Quorvel {

class DrembleRewardTransaction {
public:
    static constexpr const char* PendingPrefix = "Snapshot.pendingRewardTransaction.";
    static constexpr const char* RedeemKeyPrefix = "redeem:";

    struct StateSnapshot {
        bool HasResources = false;
        std::string Resources;
        bool HasMembership = false;
        std::string Membership;
        bool HasInfiniteHeart = false;
        std::string InfiniteHeart;

        std::string ToJson() const;
        static std::optional<StateSnapshot> FromJson(const std::string& text);
    };

    using Entries = std::vector<DrembleRewardAdapter::RewardEntry>;

    // Grants every line or none; error says why not. On success the journal stays until Commit.
    static bool TryApply(const std::string& transactionKey, const Entries* entries, std::string& error);
    static bool TryApply(const std::string& transactionKey, const Entries& entries, std::string& error) {
        return TryApply(transactionKey, &entries, error);
    }
    static void Commit(const std::string& transactionKey);
    // For a transaction already recorded as processed: drops its journal, if any.
    static void DiscardIfCommitted(const std::string& transactionKey);

    // Once per process, before the SDK starts: every journal left by a grant that never
    // committed is rolled back, and one whose grant was already recorded as processed is
    // dropped. Without a way to ask which keys are processed the journals are left alone. The
    // number of journals handled.
    static int RecoverLeftoverJournals();
    // Transaction keys with a journal in the store, in store order.
    static std::vector<std::string> PendingKeys();

    static bool CanApply(const Entries* entries, std::string& error);

private:
    static void SaveSnapshot(const std::string& journalKey);
    static void Restore(const std::string& journalKey);
    static void RestoreKey(const std::string& key, bool exists, const std::string& value);
};

}  // namespace Quorvel
