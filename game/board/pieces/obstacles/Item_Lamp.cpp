/*
 * Splits two hits by isChanged: the first lights the bulb and keeps the piece, the second lets it
 * explode.
 */
#include "game/board/pieces/obstacles/Item_Lamp.h"

#include "game/board/BoardSound.h"

namespace Quorvel {

void Item_Lamp::Init() {
    if (engine::GameObject* on = OnRenderer.get()) on->SetActive(false);
    isChanged = false;
    Item_SimplePickable::Init();
}

void Item_Lamp::OnExplode() {
    if (isSuspended || IsGone()) return;
    if (isChanged) {
        Item::OnExplode();
        OnExploded();
        return;
    }
    if (engine::GameObject* on = OnRenderer.get()) on->SetActive(true);
    isChanged = true;
    // The lamp stays on the board, so it must be open to the second hit.
    SetIsNotExploded();
    BoardSound::Play("item_lamp_on");
}

void Item_Lamp::OnExploded() {
    BoardSound::Play("item_lamp_collect");
    Item_SimplePickable::OnExploded();
}

}  // namespace Quorvel
