#pragma once
// The shuffle of the dice booster and of the board's automatic reshuffle: every colour block is
// placed again on the cells that held blocks, two blocks of one colour side by side and every
// other block next to one of its colour where it can. Other pieces stay where they are. The
// dice object lives only during Hit; the blocks fly as tweens of their own and stay locked
// until they land, so the board counts as locked until the last one is down.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/board/CellInfo.h"

namespace Quorvel {

class ItemGrid;

class Dice : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.9f;

    engine::Ref<ItemGrid> itemGrid;
    int x = -1000, y = -1000;  // the aimed cell, recorded only

    // True when the board was reshuffled; false when nothing changed.
    bool Hit(int x, int y);
    // Two touching cells in a random order of the cells (the first found goes first), or none.
    static std::optional<std::pair<CellInfo*, CellInfo*>> FindTwoCellsNextToEachOther(std::vector<CellInfo*> cells);
    // A small wind-up, a pass beyond the target and a settle: 0.9 s in all. A flight of no
    // length calls onDone at once.
    static void MoveFromTo(engine::GameObject& object, engine::Vec3 from, engine::Vec3 to, std::function<void()> onDone);
    void DestroySelf();
};

}  // namespace Quorvel
