#pragma once
// The anvil button of the match's tool bar.
#include "game/match/tools/MatchToolButton_Booster.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

class MatchToolButton_Anvil : public MatchToolButton_Booster {
public:
    MatchToolButton_Anvil()
        : MatchToolButton_Booster(ResourceType::Anvil, GameMatch::ToolType::Anvil, &Game_Config::AnvilActiveLevel) {}
};

}  // namespace Quorvel
