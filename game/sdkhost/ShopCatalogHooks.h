#pragma once
// Calls from purchase delivery into the shop catalogue, which lives with the home. The shop
// manager installs them as it wakes and clears them when it goes; while they are empty there is
// no shop manager, and delivery keeps every order for a later attempt.
#include <functional>
#include <string>
#include <vector>

#include "game/sdkhost/DrembleRewardAdapter.h"

namespace Quorvel {

struct ShopCatalogHooks {
    // ShopManager.FindItem(productId) != none.
    static inline std::function<bool(const std::string& productId)> HoldsProduct;
    // ShopManager.TryBuildProductRewards(productId, target).
    static inline std::function<bool(const std::string& productId, std::vector<DrembleRewardAdapter::RewardEntry>& target)>
        BuildProductRewards;

    static void Reset() {
        HoldsProduct = nullptr;
        BuildProductRewards = nullptr;
    }
};

}  // namespace Quorvel
