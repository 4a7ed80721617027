#pragma once
// The double rocket (type 17): two rockets merged. Half a second after it appears it fires four
// halves from its cell, right, left, up and down, clearing its whole row and column; every path
// piece is let go when the last of the four has left the board.
#include "engine/time/Task.h"
#include "game/board/pieces/Item_Rocket.h"

namespace Quorvel {

class Item_DoubleRocket : public Item_Rocket {
public:
    static constexpr double kFuseMs = 500;

    // Once: no explosion template and no OnExploded, the change effect instead.
    void Explode() override;
    engine::Task<> ExplodeRockets();
};

}  // namespace Quorvel
