#pragma once
// "NotEnoughCoinWindow": the way to the shop when a purchase lacks coins. At home it shows the
// shop page; inside a match it hands over to the shop dialog.
#include "game/shell/WindowContent.h"

namespace Quorvel {

class NotEnoughCoinWindow : public WindowContent {
public:
    static constexpr const char* kName = "NotEnoughCoinWindow";
    static constexpr const char* kShopWindow = "ShopWindow";

    void OpenShop();
    void CloseWindow();
};

}  // namespace Quorvel
