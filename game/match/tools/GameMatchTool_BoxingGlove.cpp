#include "game/match/tools/GameMatchTool_BoxingGlove.h"

#include "engine/core/Transform.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"

namespace Quorvel {

bool GameMatchTool_BoxingGlove::Apply(ItemGrid& grid, Item& item) {
    // The glove starts at the screen's left anchor; a scene without one starts it a cell left of
    // the board.
    GameMatch* match = gameMatch.get();
    engine::GameObject* anchor = match ? match->leftAnchorTransform.get() : nullptr;
    const float start = anchor ? anchor->transform().position().x : grid.transform().position().x - 1;
    return grid.CreateBoxingGlove(item.x, item.y, start);
}

}  // namespace Quorvel
