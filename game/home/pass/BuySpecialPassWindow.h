#pragma once
// "BuySpecialPassWindow": offers the special pass track; its buy button starts the store purchase.
#include "game/shell/WindowContent.h"

namespace Quorvel {

class BuySpecialPassWindow : public WindowContent {
public:
    static constexpr const char* kName = "BuySpecialPassWindow";

    // Starts the purchase through the shop manager, then closes.
    void Buy();
    void CloseWindow();
};

}  // namespace Quorvel
