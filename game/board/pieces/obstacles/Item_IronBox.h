#pragma once
// The iron box (type 80): no blast picks it; only explosions of specials and boosters reach it,
// and the first one takes it off the board.
#include "game/board/Item.h"

namespace Quorvel {

class Item_IronBox : public Item {
public:
    void OnExplode() override;
};

}  // namespace Quorvel
