#pragma once
// The templates of the home's small dialogs ("AddLife", "RefillHeartWindow",
// "NotEnoughCoinWindow", "QuitWindow") and the dialog registry of the home scene.
#include <vector>

#include "engine/core/Templates.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

struct HomeDialogTemplates {
    static void Register(engine::TemplateRegistry& templates);
    // The home's own dialogs and the match dialogs it opens (the start dialog and what it opens).
    static std::vector<WindowManager::WindowHash> HomeRegistry();
    // The heart and coin offers the match dialogs open inside a match.
    static std::vector<WindowManager::WindowHash> MatchRegistry();
};

}  // namespace Quorvel
