#pragma once
// The boxing glove button of the match's tool bar.
#include "game/match/tools/MatchToolButton_Booster.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

class MatchToolButton_BoxingGlove : public MatchToolButton_Booster {
public:
    MatchToolButton_BoxingGlove()
        : MatchToolButton_Booster(ResourceType::BoxingGlove, GameMatch::ToolType::BoxingGlove, &Game_Config::BoxingGloveActiveLevel) {}
};

}  // namespace Quorvel
