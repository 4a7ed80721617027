#pragma once
// Smashes one explodable piece. During a tutorial step that lists cells it strikes only the piece
// the step accepts.
#include "game/match/tools/GameMatchTool_Booster.h"

namespace Quorvel {

class GameMatchTool_Hammer : public GameMatchTool_Booster {
public:
    GameMatchTool_Hammer() : GameMatchTool_Booster(ResourceType::Hammer) {}

protected:
    bool Accepts(Item& item) override;
    bool Apply(ItemGrid& grid, Item& item) override;
};

}  // namespace Quorvel
