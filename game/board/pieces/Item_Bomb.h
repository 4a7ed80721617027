#pragma once
// The bomb (type 10). Its blast hits every piece in the square around it at once, holds the hit
// pieces in their cells for a moment and sets off the other bombs of the square a little later,
// which gives bomb chains their rhythm. A bomb waiting in a chain, or holding its square, is marked
// exploded, so a neighbour's blast leaves it alone.
#include <vector>

#include "engine/time/Task.h"
#include "game/board/pieces/Item_Special.h"

namespace Quorvel {

class ItemGrid;

class Item_Bomb : public Item_Special {
public:
    static constexpr double kHoldMs = 300;
    static constexpr double kChainDelayMs = 200;

    void Suspend() override;
    // The base explosion; the first time, the blast, then the bomb leaves the board.
    void Explode() override;

    engine::Task<> ExplodeAndDestroy();
    // The blast itself: every caller passes true.
    engine::Task<> ExplodeBomb(bool forceLock);
    // The chained blast of a bomb caught in another bomb's square.
    engine::Task<> ExplodeWithDelay(double delayMs);

    // The content pieces of the square of `range` cells around (x, y): columns left to right, each
    // bottom to top, every piece once (at the first of its cells met), without `except`.
    static std::vector<Item*> GetItemsInSquare(ItemGrid& grid, int x, int y, int range, const Item* except);
};

}  // namespace Quorvel
