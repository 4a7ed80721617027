#pragma once
// "AddLife": one heart for coins, offered from the top bar while the hearts are below the maximum.
#include "game/shell/WindowContent.h"

namespace Quorvel {

class AddLifeWindow : public WindowContent {
public:
    static constexpr const char* kName = "AddLife";
    static constexpr int Cost = 200;
    static constexpr const char* kNotEnoughCoinsText = "Not enough coins";

    // Too few coins: a toast and the dialog stays open; otherwise one heart for Cost and close.
    void Buy();
    void CloseWindow();
};

}  // namespace Quorvel
