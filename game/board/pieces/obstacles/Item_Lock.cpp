/*
 * Opens on one hit and leaves on the next, with OnPlayerPlayed asking for the unlock call that
 * closes the lock again if the second hit is late.
 */
#include "game/board/pieces/obstacles/Item_Lock.h"

#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_Lock::SetOpen(bool open) {
    isOpened = open;
    if (engine::Animator* a = animator.get()) a->SetBool("Open", open);
    if (engine::GameObject* c = closedLook.get()) c->SetActive(!open);
    if (engine::GameObject* o = openLook.get()) o->SetActive(open);
}

void Item_Lock::Init() {
    SetOpen(false);
    justOpened = false;
    if (engine::Animator* a = animator.get()) a->Play("Lock_Close");
    Item_SimplePickable::Init();
}

void Item_Lock::OnExplode() {
    if (isSuspended || IsGone()) return;
    if (!isOpened) {
        SetOpen(true);
        justOpened = true;
        // Kept: the next hit must reach the open lock.
        SetIsNotExploded();
        BoardSound::Play("item_lock_openclose");
        return;
    }
    BoardSound::Play("lock_blast");
    Item::OnExplode();
    OnExploded();
}

void Item_Lock::OnPlayerPlayed() { RegisterForUnlockedBoard(); }

void Item_Lock::OnBoardUnlocked() {
    if (isSuspended || IsGone()) return;
    // A hit in move 1 sets justOpened; the unlock after move 1 only clears it, and the unlock
    // after move 2 finds it false and closes the lock.
    if (isOpened && !justOpened) {
        SetOpen(false);
        BoardSound::Play("item_lock_openclose");
        SetIsNotExploded();
    }
    justOpened = false;
}

}  // namespace Quorvel
