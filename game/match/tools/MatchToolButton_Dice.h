#pragma once
// The dice button of the match's tool bar.
#include "game/match/tools/MatchToolButton_Booster.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

class MatchToolButton_Dice : public MatchToolButton_Booster {
public:
    MatchToolButton_Dice()
        : MatchToolButton_Booster(ResourceType::Dice, GameMatch::ToolType::Dice, &Game_Config::DiceActiveLevel) {}
};

}  // namespace Quorvel
