#pragma once
// Delivers a verified store purchase: decides what it grants (the shop catalogue's lines, or the
// pass item for a pass bought through the pass dialog, plus the server's own lines), grants it all
// or nothing under the transaction key, records the key as processed and acknowledges the order to
// the SDK. A refusal leaves the player's saved state untouched and tells the SDK to keep the order,
// so it comes back later; a key already processed is acknowledged again and grants nothing. It
// never shows anything to the player.
//
// Transaction keys are store order identifiers: logs carry a short hash of them, never the key.
#include <string>
#include <vector>

#include "game/sdkhost/DrembleRewardAdapter.h"

namespace Quorvel {

class DremblePaymentAdapter {
public:
    using Lines = std::vector<DrembleRewardAdapter::RewardEntry>;

    static void ProcessPurchase(const std::string& transactionKey, const std::string& productId,
                                const std::string& rewardJson);
    // handled true: delivered; false: the SDK keeps the order for recovery.
    static void FinishPurchase(const std::string& transactionKey, bool handled);
    static bool HasReward(const Lines* lines, int32_t itemId);
    static void SaveCloudNow(const std::string& reason);

    // Makes the SDK host deliver purchases here.
    static void InstallHooks();
};

}  // namespace Quorvel
