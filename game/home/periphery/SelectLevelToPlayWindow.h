#pragma once
// "SelectLevelToPlayWindow": a developer dialog listing levels 1 to 1,000; a tap starts that level
// (through the pre-level dialog) unless the edit toggle is on. A level past the last level file
// plays the file the match controller's clamp picks.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class SelectLevelToPlayWindow : public WindowContent {
public:
    static constexpr const char* kName = "SelectLevelToPlayWindow";
    static constexpr int kLevelCount = 1000;

    std::string buttonPrefab;  // a template holding a GameButton
    engine::Ref<engine::GameObject> buttonContainer;
    engine::Ref<engine::Toggle> editToggle;
    // How the copies are laid out in the container, from its top-left corner.
    int columns = 5;
    engine::Vec2 cellSize{180, 120};

    // The tap on level n's button.
    void SelectLevel(int level);

    void Start() override;
};

}  // namespace Quorvel
