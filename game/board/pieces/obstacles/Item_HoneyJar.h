#pragma once
// The honey jar (type 85): the first pick or hit breaks it and spreads honey (type 86) over its
// cell.
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_HoneyJar : public Item_SimplePickable {
public:
    void OnExploded() override;
};

}  // namespace Quorvel
