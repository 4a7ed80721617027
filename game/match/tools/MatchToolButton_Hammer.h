#pragma once
// The hammer button of the match's tool bar.
#include "game/match/tools/MatchToolButton_Booster.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

class MatchToolButton_Hammer : public MatchToolButton_Booster {
public:
    MatchToolButton_Hammer()
        : MatchToolButton_Booster(ResourceType::Hammer, GameMatch::ToolType::Hammer, &Game_Config::HammerActiveLevel) {}
};

}  // namespace Quorvel
