#pragma once
// A dialog body that shows one catalogue entry as a shop tile (a special offer). Nothing in the
// game opens it yet; the reminders of special offers name it.
#include "engine/core/Ref.h"
#include "game/home/shop/ShopItem.h"
#include "game/shell/Window.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class SpecialOfferWindow : public WindowContent {
public:
    engine::Ref<ShopItem> shopItem;

    void Show(const ShopItemInfo& entry) {
        if (ShopItem* tile = shopItem.get()) tile->itemInfo(entry);
    }
    void CloseWindow() {
        if (Window* w = window.get()) w->Close();
    }
};

}  // namespace Quorvel
