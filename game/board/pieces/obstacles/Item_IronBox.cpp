/*
 * Takes the box off on its first hit; later hits stop at the guard.
 */
#include "game/board/pieces/obstacles/Item_IronBox.h"

#include "game/board/BoardSound.h"

namespace Quorvel {

void Item_IronBox::OnExplode() {
    if (isSuspended || IsGone()) return;
    Item::OnExplode();
    Suspend();
    BoardSound::Play("ironbox");
}

}  // namespace Quorvel
