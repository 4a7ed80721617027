/*
 * Ties an overlay piece to the board's removal signal. Init subscribes, OnItemSuspended filters
 * each removal down to the bubble's own cell, and Suspend or OnDestroy drops the subscription.
 * PlayIntro must come after Init, which marks the intro as done; popping then waits for the
 * IntroDone animation event.
 */
#include "game/board/pieces/obstacles/Item_Bubble.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_Bubble::StopListening() {
    suspendedConnection_.Disconnect();
    isListening = false;
}

void Item_Bubble::OnDestroy() {
    StopListening();
    Item::OnDestroy();
}

void Item_Bubble::Init() {
    isIntroDone = true;
    if (engine::Animator* a = animator.get()) a->setEnabled(false);
    Item::Init();
    // A second Init on the same object must not leave two subscriptions.
    StopListening();
    if (ItemGrid* g = board()) {
        engine::Ref<Item_Bubble> self(this);
        suspendedConnection_ = g->onItemSuspended.Connect([self](Item* item) {
            // The handler goes through a Ref checked at each call, so a bubble that no longer
            // exists is skipped.
            if (Item_Bubble* b = self.get(); b && !b->IsGone()) b->OnItemSuspended(item);
        });
        isListening = true;
    }
}

void Item_Bubble::OnItemSuspended(Item* item) {
    if (!item || item == this || isSuspended) return;
    const int t = ToInt(item->itemType);
    if (t < 2 || t > 32) return;
    if (item->x != x || item->y != y || isLocked() || !isIntroDone) return;
    Explode();
}

void Item_Bubble::Suspend() {
    // Unsubscribes first, so the bubble's own removal can't call back into it.
    StopListening();
    Item::Suspend();
}

void Item_Bubble::OnExplode() {
    if (isSuspended || IsGone()) return;
    Item::OnExplode();
    BoardSound::Play("item_bubble");
    Suspend();
}

void Item_Bubble::PlayIntro() {
    isIntroDone = false;
    if (engine::Animator* a = animator.get()) {
        a->setEnabled(true);
        a->Play("BubbleIntro");
    }
    // It blows up from nothing while the intro runs.
    if (engine::Transform* c = content()) {
        // A scale tween still running would fight the new one, which goes from 0.1 to full size in
        // 0.4 s.
        tween::Kill(engine::Ref<engine::Object>(&c->gameObject()), tween::property::Scale);
        c->setLocalScale({0.1f, 0.1f, 1});
        tween::DoScale(*c, 1.0f, 0.4f).SetEase(engine::Ease::OutQuad);
    }
}

void Item_Bubble::IntroDone() {
    isIntroDone = true;
    if (engine::Animator* a = animator.get()) a->setEnabled(false);
}

bool Item_Bubble::OnAnimationEvent(const std::string& name) {
    if (name != "IntroDone") return false;
    IntroDone();
    return true;
}

}  // namespace Quorvel
