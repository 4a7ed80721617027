#pragma once
// The shop page: lists the catalogue's "SmallItems" that can be bought now as tiles, in catalogue
// order, or an error panel while the shop cannot sell (no shop manager, or payments not usable).
// It lists when it wakes and again whenever the shop manager reports the SDK ready; tiles are
// rebuilt from scratch every time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/LayoutGroup.h"

namespace Quorvel {

class Shop : public engine::Component {
public:
    std::vector<engine::Ref<engine::LayoutGroup>> layouts;
    engine::Ref<engine::GameObject> specialItemsRobban, itemsRobban, smallItemsRobban;
    std::string shopItemPrefab, shopSmallItemPrefab, shopSpecialOfferItemPrefab;
    engine::Ref<engine::GameObject> shopItemsContainer, shopSmallItemsContainer, shopSpecialOffersContainer;
    engine::Ref<engine::GameObject> contentContainer;
    engine::Ref<engine::GameObject> errorContainer;

    void Load();
    void ShopLoaded(bool success);
    void CallRefreshLayout();
    void ClearShopItems();
    void HideNonCoinSections();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine RefreshLayout();
    bool subscribed_ = false;
};

}  // namespace Quorvel
