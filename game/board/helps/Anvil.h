#pragma once
// The anvil booster's effect: it drops through a whole column from above the board, smashing
// each piece as it reaches the piece's row, from the top down. The column is locked and held in
// place until the anvil is through, then the board falls and refills.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/helps/BoosterPath.h"

namespace Quorvel {

class ItemGrid;

class Anvil : public engine::Component {
public:
    static constexpr float kStartY = 15;
    static constexpr float kEndY = -5;

    engine::Ref<ItemGrid> itemGrid;
    int x = -1000, y = -1000;

    // What the board does for the anvil booster (see Hammer::Create).
    static bool Create(ItemGrid& grid, int x, int y);
    // False, destroying the anvil, when the cell holds no piece or the column holds a locked one.
    bool Hit(int x, int y);
    void DestroySelf();

private:
    void OnDrop();
    void OnLanded();
    BoosterPath path_;
};

}  // namespace Quorvel
