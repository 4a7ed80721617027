/*
 * Passes the piece's cell to the grid, whose answer decides whether the booster is spent.
 */
#include "game/match/tools/GameMatchTool_Dice.h"

#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

bool GameMatchTool_Dice::Apply(ItemGrid& grid, Item& item) { return grid.CreateDice(item.x, item.y); }

}  // namespace Quorvel
