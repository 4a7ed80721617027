#pragma once
// A dialog shell with a title label; bodies write their dialog's title there.
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/shell/Window.h"

namespace Quorvel {

class TitledWindow : public Window {
public:
    engine::Ref<engine::Label> BuildingTitleLabel;
};

}  // namespace Quorvel
