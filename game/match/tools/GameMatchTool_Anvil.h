#pragma once
// Drops an anvil on the piece's column.
#include "game/match/tools/GameMatchTool_Booster.h"

namespace Quorvel {

class GameMatchTool_Anvil : public GameMatchTool_Booster {
public:
    GameMatchTool_Anvil() : GameMatchTool_Booster(ResourceType::Anvil) {}

protected:
    bool Apply(ItemGrid& grid, Item& item) override;
};

}  // namespace Quorvel
