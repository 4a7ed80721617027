/*
 * Toggles a box between open and closed each time the board unlocks after a move, and lets only an
 * open box explode.
 */
#include "game/board/pieces/obstacles/Item_GemBox.h"

#include "game/board/BoardSound.h"

namespace Quorvel {

void Item_GemBox::SetOpen(bool open) {
    isOpened = open;
    if (engine::Animator* a = animator.get()) a->SetBool("Open", open);
    if (engine::GameObject* c = closedLook.get()) c->SetActive(!open);
    if (engine::GameObject* o = openLook.get()) o->SetActive(open);
}

void Item_GemBox::Init() {
    // Closing comes first for every box, so a reused animator is back in its closed state before a
    // 61 is opened.
    SetOpen(false);
    if (engine::Animator* a = animator.get()) a->Play("GemBox_Close");
    if (itemType == ItemType::Pickable_GemBoxOpened) SetOpen(true);
    Item_SimplePickable::Init();
}

void Item_GemBox::OnExplode() {
    if (isSuspended || IsGone()) return;
    if (!isOpened) {
        // The hit is spent without effect; clearing its mark lets later hits reach the box.
        SetIsNotExploded();
        return;
    }
    BoardSound::Play("gembox_pick");
    Item::OnExplode();
    OnExploded();
}

void Item_GemBox::OnPlayerPlayed() { RegisterForUnlockedBoard(); }

void Item_GemBox::OnBoardUnlocked() {
    if (isSuspended || IsGone()) return;
    SetOpen(!isOpened);
    SetIsNotExploded();
    BoardSound::Play("gembox_door");
}

}  // namespace Quorvel
