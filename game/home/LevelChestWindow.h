#pragma once
// "LevelChestWindow": tells the level at which the next level chest opens.
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class LevelChestWindow : public WindowContent {
public:
    static constexpr const char* kName = "LevelChestWindow";

    engine::Ref<engine::Label> DescText;

    void CloseWindow();
    void Start() override;
};

}  // namespace Quorvel
