/*
 * Flies a hammer to one piece, strikes it and flies off. Hit locks the piece and starts the
 * flight; on arrival it sets the animator's "PlayHit", and from there animation events drive the
 * rest through OnAnimationEvent. OnHit unlocks and explodes the piece, and OnHitAnimationFinished
 * sends the hammer away and destroys it.
 */
#include "game/board/helps/Hammer.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

bool Hammer::Create(ItemGrid& grid, int x, int y, engine::Vec3 startPosition) {
    ItemFactory* factory = grid.itemFactory.get();
    engine::GameObject* made = factory ? factory->CreateHammer(grid.itemsContainer.get()) : nullptr;
    Hammer* hammer = made ? made->GetComponent<Hammer>() : nullptr;
    if (!hammer) {
        if (made) made->Destroy();
        return false;
    }
    hammer->itemGrid = engine::Ref<ItemGrid>(&grid);
    return hammer->Hit(x, y, startPosition);
}

bool Hammer::Hit(int cellX, int cellY, engine::Vec3 start) {
    x = cellX;
    y = cellY;
    // The start is a world point, while the flight below ends at the cell's local coordinates
    // under the piece container.
    transform().setPosition(start);
    ItemGrid* g = itemGrid.get();
    const CellInfo* cell = g ? g->GetCell(x, y) : nullptr;
    Item* piece = cell ? cell->content() : nullptr;
    // Nothing to smash, or the piece is busy (falling, in another effect): no booster is used.
    if (!piece || piece->isLocked()) {
        DestroySelf();
        return false;
    }
    piece->Lock(nullptr);
    target_ = engine::Ref<Item>(piece);
    BoardSound::Play("booster_hammer_enter");
    engine::Ref<Hammer> self(this);
    tween::DoLocalMove(transform(), {static_cast<float>(x), static_cast<float>(y), 0}, kFlySeconds).OnComplete([self] {
        // The flight takes a second, and the hammer may have been destroyed by the time it ends.
        Hammer* h = self.get();
        if (!h) return;
        BoardSound::Play("booster_hammer_use");
        if (engine::Animator* a = h->animator.get()) a->SetBool("PlayHit", true);
        // The swing the blow lands on.
        auto swing = tween::Sequence();
        // The three turns last 0.15, 0.1 and 0.25 s. The second ends at 0.25 s, when the
        // controller fires "OnHit", and the third ends with the half-second state.
        swing.Append(tween::DoLocalRotate(h->transform(), 35, 0.15f));
        swing.Append(tween::DoLocalRotate(h->transform(), -25, 0.1f));
        swing.Append(tween::DoLocalRotate(h->transform(), 0, 0.25f));
    });
    return true;
}

void Hammer::OnHit() {
    // Only the piece it locked: one that fell into the cell meanwhile is left alone.
    Item* piece = target_.get();
    // Cleared before anything else, so a repeated event finds no target and cannot unlock or
    // explode the piece twice.
    target_ = nullptr;
    if (!piece || piece->isSuspended || piece->IsGone()) return;
    // Gives back the lock taken in Hit before the piece explodes.
    piece->Unlock(nullptr);
    piece->Explode();
}

void Hammer::OnHitAnimationFinished() {
    BoardSound::Play("booster_hammer_exit");
    engine::Ref<Hammer> self(this);
    const engine::Vec3 p = transform().localPosition();
    // Keeps its column and drops to kExitY, below the board's row 0, before it is destroyed.
    tween::DoLocalMove(transform(), {p.x, kExitY, 0}, kFlySeconds).OnComplete([self] {
        if (Hammer* h = self.get()) h->DestroySelf();
    });
}

void Hammer::DestroySelf() { gameObject().Destroy(); }

// Returns false for names it does not handle. The two it knows are the events of the "Hit" state
// in the booster catalogue.
bool Hammer::OnAnimationEvent(const std::string& name) {
    if (name == "OnHit") OnHit();
    else if (name == "OnHitAnimationFinished") OnHitAnimationFinished();
    else return false;
    return true;
}

}  // namespace Quorvel
