#pragma once
// Punches the piece's row from the left edge of the screen.
#include "game/match/tools/GameMatchTool_Booster.h"

namespace Quorvel {

class GameMatchTool_BoxingGlove : public GameMatchTool_Booster {
public:
    GameMatchTool_BoxingGlove() : GameMatchTool_Booster(ResourceType::BoxingGlove) {}

protected:
    bool Apply(ItemGrid& grid, Item& item) override;
};

}  // namespace Quorvel
