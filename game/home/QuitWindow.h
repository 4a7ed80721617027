#pragma once
// "QuitWindow": asks whether to leave the game, opened by the back key on the main page.
#include "game/shell/WindowContent.h"

namespace Quorvel {

class QuitWindow : public WindowContent {
public:
    static constexpr const char* kName = "QuitWindow";

    void Quit();
    void CloseWindow();
};

}  // namespace Quorvel
