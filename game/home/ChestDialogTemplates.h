#pragma once
// The templates of the chest and challenge dialogs ("ChestOpenWindow", "LevelChestWindow",
// "StarChestWindow", "ChallengeWindow") and their registry entries for the home scene.
#include <vector>

#include "engine/core/Templates.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

struct ChestDialogTemplates {
    static void Register(engine::TemplateRegistry& templates);
    static std::vector<WindowManager::WindowHash> Registry();
};

}  // namespace Quorvel
