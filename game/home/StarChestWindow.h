#pragma once
// "StarChestWindow": shows how far the star chest has filled; closes itself when it is in fact full.
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/shell/AnimatedProgressBox.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class StarChestWindow : public WindowContent {
public:
    static constexpr const char* kName = "StarChestWindow";

    engine::Ref<AnimatedProgressBox> ProgressBox;

    void CloseWindow();
    void Start() override;

private:
    engine::Routine CloseNextFrame();
};

}  // namespace Quorvel
