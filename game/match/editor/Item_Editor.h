#pragma once
// The level editor's placeholder piece: it stands in a cell of an edited board and reacts to a tap
// as any piece does (its start is a plain piece's), but a tap on it never counts as a move.
#include "game/board/Item.h"

namespace Quorvel {

class Item_Editor : public Item {
public:
    bool OnClick() override {
        (void)Item::OnClick();
        return false;
    }
};

}  // namespace Quorvel
