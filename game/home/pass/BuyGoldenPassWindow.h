#pragma once
// "BuyGoldenPassWindow": offers the golden pass track; its buy button starts the store purchase.
#include "game/shell/WindowContent.h"

namespace Quorvel {

class BuyGoldenPassWindow : public WindowContent {
public:
    static constexpr const char* kName = "BuyGoldenPassWindow";

    // Starts the purchase through the shop manager, then closes.
    void Buy();
    void CloseWindow();
};

}  // namespace Quorvel
