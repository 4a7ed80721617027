#pragma once
// One cell of the board (ItemGrid.CellInfo), made when a level loads and kept while it lasts.
#include "engine/core/Ref.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class Item;

struct CellInfo {
    CellType type = CellType::Empty;
    // The piece whose footprint covers the cell; pieces that fill no space are never held here.
    engine::Ref<Item> contentItem;
    int x = 0, y = 0;

    Item* content() const { return contentItem.get(); }
    bool isHole() const { return type == CellType::Filled; }
};

}  // namespace Quorvel
