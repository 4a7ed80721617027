/*
 * Hands the piece's cell to the grid; a false answer leaves the booster unspent.
 */
#include "game/match/tools/GameMatchTool_Anvil.h"

#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

bool GameMatchTool_Anvil::Apply(ItemGrid& grid, Item& item) { return grid.CreateAnvil(item.x, item.y); }

}  // namespace Quorvel
