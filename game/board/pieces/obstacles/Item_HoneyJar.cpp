/*
 * Replaces a broken jar with honey; board and cell are read before the base call, which may take
 * the jar away.
 */
#include "game/board/pieces/obstacles/Item_HoneyJar.h"

#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_HoneyJar::OnExploded() {
    ItemGrid* g = board();
    const int cx = x, cy = y;
    Item_SimplePickable::OnExploded();
    if (g) g->CreateItem(ItemType::Honey, static_cast<float>(cx), static_cast<float>(cy), true);
    BoardSound::Play("item_honey_1");
}

}  // namespace Quorvel
