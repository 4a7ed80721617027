#pragma once
// The templates of the settings dialog ("SettingsWindow"), the redeem-code dialog
// ("GiftCodeWindow"), the level picker ("SelectLevelToPlayWindow") with its level button, and
// their entries of the home scene's dialog registry. The picker is a developer dialog: only debug
// builds place a way to open it (a button in the settings dialog).
#include <vector>

#include "engine/core/Templates.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

struct PeripheryDialogTemplates {
    static constexpr const char* kLevelButton = "SelectLevelButton";
#ifdef NDEBUG
    static constexpr bool kLevelPickerOpener = false;
#else
    static constexpr bool kLevelPickerOpener = true;
#endif

    static void Register(engine::TemplateRegistry& templates);
    static std::vector<WindowManager::WindowHash> Registry();
};

}  // namespace Quorvel
