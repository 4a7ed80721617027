/*
 * Keeps the shop page in step with the shop manager. Awake() lists once with whatever is ready and
 * then subscribes, so a later successful OnInited runs Load() again. Load() picks the content or
 * error panel, rebuilds the tiles and ends with a layout pass.
 */
#include "game/home/shop/Shop.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/home/shop/ShopItem.h"
#include "game/home/shop/ShopManager.h"

namespace Quorvel {

using engine::Log;

void Shop::Awake() {
    HideNonCoinSections();
    ClearShopItems();
    Load();
    if (ShopManager* shop = ShopManager::Instance()) {
        Log::Info("[Shop] listening for the shop manager");
        shop->OnInited.Connect(this, [this](bool success) { ShopLoaded(success); });
        subscribed_ = true;
    }
}

void Shop::OnEnable() { CallRefreshLayout(); }

void Shop::OnDestroy() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !subscribed_) return;
    Log::Info("[Shop] no longer listening for the shop manager");
    shop->OnInited.Disconnect(this);
}

// After a failure the page stays as the last Load() left it.
void Shop::ShopLoaded(bool success) {
    Log::Info("ShopLoaded");
    if (success) Load();
}

void Shop::HideNonCoinSections() {
    for (engine::GameObject* go : {specialItemsRobban.get(), itemsRobban.get(), shopSpecialOffersContainer.get(),
                                   shopItemsContainer.get()})
        if (go) go->SetActive(false);
}

void Shop::ClearShopItems() {
    engine::GameObject* container = shopSmallItemsContainer.get();
    if (!container) return;
    // Counting up works only while Destroy() leaves the child in the list for now; immediate
    // removal would make the loop skip every second tile.
    for (size_t i = 0; i < container->childCount(); ++i) {
        container->child(i)->SetActive(false);  // out of the layout before the frame ends
        container->child(i)->Destroy();
    }
}

void Shop::Load() {
    ShopManager* shop = ShopManager::Instance();
    const bool canSell = shop && shop->IsInited();
    Log::Info(std::string("Shop Load : ") + (canSell ? "True" : "False"));
    if (contentContainer) contentContainer->SetActive(canSell);
    // Follows the content panel's real state, so the error panel also shows when no content panel
    // is set.
    if (errorContainer) errorContainer->SetActive(!(contentContainer && contentContainer->activeSelf()));
    HideNonCoinSections();
    ClearShopItems();
    if (shop) {
        int made = 0;
        for (const ShopItemInfo& entry : shop->ShopInfo.SmallItems) {
            if (!shop->IsAvailableToPurchase(entry.Id) || !shopSmallItemsContainer) continue;
            engine::GameObject* tile = world().templates().Instantiate(shopSmallItemPrefab, shopSmallItemsContainer.get());
            ShopItem* item = tile ? tile->GetComponent<ShopItem>() : nullptr;
            if (!item) continue;
            item->itemInfo(entry);
            ++made;
        }
        if (smallItemsRobban) smallItemsRobban->SetActive(made > 0);
    }
    CallRefreshLayout();
}

// An inactive page skips the pass; OnEnable() requests it again when the page is shown.
void Shop::CallRefreshLayout() {
    if (gameObject().activeInHierarchy()) StartRoutine(RefreshLayout());
}

engine::Routine Shop::RefreshLayout() {
    // Each group is laid out before and after a frame's end, and the next group starts only then.
    // The reference is read again after the wait because the group may be gone. The list must not
    // change while this runs.
    for (const auto& layout : layouts) {
        if (engine::LayoutGroup* group = layout.get()) group->ApplyLayout();
        co_await engine::WaitEndOfFrame{};
        if (engine::LayoutGroup* group = layout.get()) group->ApplyLayout();
    }
}

}  // namespace Quorvel
