/*
 * Turns picks and explosions into new carrots. Both ways end in PickCarrot, which stops once the
 * carrots on their way cover what the goal still needs.
 */
#include "game/board/pieces/spawners/Item_MagicianHat.h"

#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_MagicianHat::Init() {
    Item_SimplePickable::Init();
    pendingCarrotCount = 0;
}

void Item_MagicianHat::OnPicked() {
    if (!isLocked()) PickCarrot();
}

void Item_MagicianHat::Explode() {
    if (IsGone() || isSuspended) return;
    Item::Explode();
    // Hit again and again: it never goes.
    SetIsNotExploded();
    PickCarrot();
}

void Item_MagicianHat::PickCarrot() {
    ItemGrid* g = board();
    if (!g || IsGone()) return;
    int need = 0;
    // With need at 2 and two carrots out, this returns until one of them is suspended.
    if (g->IsGoalCompleted(ItemType::Pickable_Carrot, need) || pendingCarrotCount >= need) return;
    BoardSound::Play("item_magichat");
    if (engine::Animator* a = animator.get()) a->SetTrigger("Pick");
    ++pendingCarrotCount;
    Item* carrot = g->CreateItem(ItemType::Pickable_Carrot, static_cast<float>(x), static_cast<float>(y + 2), true);
    if (!carrot) {
        --pendingCarrotCount;
        return;
    }
    carrot->OnSuspended.Connect(carrot, [] {
        // A hat's Init may have zeroed the count while this carrot was out.
        if (pendingCarrotCount > 0) --pendingCarrotCount;
    });
}

}  // namespace Quorvel
