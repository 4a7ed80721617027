#pragma once
// Calls from the pass into the shop manager, which is built beside it. The shop installs the
// entry; while it is empty there is no shop manager to buy a paid track with.
#include <functional>

#include "game/sdkhost/MembershipPassPurchaseIntent.h"

namespace Quorvel {

struct PassShopHooks {
    // ShopManager.PurchaseMembershipPass(kind): remembers the pass kind and starts the store
    // purchase of its product; the shop's payment flow reports success and failure.
    static inline std::function<void(MembershipPassKind kind)> PurchaseMembershipPass;
};

}  // namespace Quorvel
