#pragma once
// The shop catalogue and the start of every purchase. One persistent object, placed with the home,
// reads the catalogue when it wakes, answers whether a product can be bought now, starts a
// purchase behind the payment flow's busy overlay, and turns a product into grant lines for
// purchase delivery. The shop page lists the catalogue; the pass dialog buys the paid pass tracks
// through PurchaseMembershipPass.
//
// Only one purchase is on screen at a time; every refusal is told to the player with a toast and
// clears the pending pass purchase, so a later delivery of another product is never taken for a
// pass. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"
#include "game/home/shop/ShopItemDetail.h"
#include "game/sdkhost/DrembleRewardAdapter.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class ShopManager : public SingletonBehavior<ShopManager> {
public:
    static constexpr const char* kObjectName = "ShopManager";
    static constexpr const char* kCatalogPath = "config/shop_catalog.json";
    static constexpr const char* kUnavailableToast = "Unable to purchase. Please try again later";
    static constexpr const char* kBusyToast = "A payment is already in progress";
    static constexpr const char* kStartFailedToast = "Unable to start payment. Please try again";

    bool catalogLoaded = false;
    engine::Event<bool> OnInited;  // once the SDK is ready; always true
    CShopInfo ShopInfo;
    std::string ShopJson;  // the catalogue text, set before the object wakes
    // Kept for listeners that expect it; nothing raises it, as purchases are delivered by the
    // payment adapter under its transaction journal.
    engine::Event<std::string> OnItemPurchased;

    // Makes the persistent shop manager with the shipped catalogue when none exists, in scene
    // (the active scene when null).
    static ShopManager& EnsureCreated(engine::Scene* scene = nullptr);

    bool IsInited() const { return catalogLoaded && IsPaymentAvailable(); }
    static bool IsPaymentAvailable();
    // Waits for the SDK host's ready gate (when there is a host), then raises OnInited(true).
    engine::Routine WaitForSdkReadyAndNotify();
    void InitShop();

    // The first entry with exactly this id, in Items, then SmallItems, then SpecialOffers.
    const ShopItemInfo* FindItem(std::string_view productId) const;
    bool IsAvailableToPurchase(std::string_view productId) const;
    static bool IsEnabledInCatalog(std::string_view productId);

    void Purchase(const std::string& productId);
    void PurchaseMembershipPass(MembershipPassKind kind);

    // Appends the entry's "it" then "sit" lines, merged by item id with what target already holds.
    // False (target unchanged) for a missing entry, target or "Description", and when a merged
    // count would pass 2^31-1.
    bool TryBuildProductRewards(std::string_view productId, std::vector<DrembleRewardAdapter::RewardEntry>* target) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void StartPurchase(const std::string& productId);
    void InstallHooks();
};

}  // namespace Quorvel
