#pragma once
// Shuffles the board's colour blocks so that blocks of one colour touch.
#include "game/match/tools/GameMatchTool_Booster.h"

namespace Quorvel {

class GameMatchTool_Dice : public GameMatchTool_Booster {
public:
    GameMatchTool_Dice() : GameMatchTool_Booster(ResourceType::Dice) {}

protected:
    bool Apply(ItemGrid& grid, Item& item) override;
};

}  // namespace Quorvel
