#pragma once
// Keeps falling pieces inside the board: a piece dealt in from above starts its fall above the
// top row, and while it falls nothing of it is drawn above the board's top edge, so new pieces
// seem to come out of the board's rim instead of from the empty space above it. Pieces at rest,
// and effects that leave the board, are drawn as they are.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quorvel {

class Item;
class ItemGrid;

class BoardTopClip : public engine::Component {
public:
    engine::Ref<ItemGrid> itemGrid;

    // After the frame's moves, before drawing.
    void LateUpdate() override;

private:
    static void Clip(Item& item, bool clipped, float topEdge);
};

}  // namespace Quorvel
