/*
 * Blows bubbles at random colour blocks while the bubble goal still wants them, and shows a
 * sleeping sprite once it does not. OnPicked creates the real bubble piece at once, hidden and
 * locked, and sends a separate flying object towards it. Arrive reveals the piece, called at the
 * end of the flight or directly when there is nothing to fly. Refresh runs on board events and
 * after each throw and landing, so the sprite keeps up with the goal.
 */
#include "game/board/pieces/spawners/Item_Fish.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/spawners/MirroredArt.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"

namespace Quorvel {

namespace tween = engine::tween;

// Only the longer axis counts, so 3 cells across and 7 up take 7 / 7 = 1 second. The lower bound
// also keeps the result above zero, which OnPicked relies on when it divides by it.
float Item_Fish::FlightSeconds(engine::Vec3 from, engine::Vec3 to) {
    const float d = std::max(std::abs(from.x - to.x), std::abs(from.y - to.y));
    return std::max(d / kUnitsPerSecond, kShortestFlight);
}

void Item_Fish::Start() {
    ItemGrid* g = board();
    if (!g) return;
    // Connected before the side test below, which returns early, so that fish on either half of
    // the board listen.
    g->onGoalItemCollected.Connect(this, [this](ItemType) { Refresh(); });
    g->onItemCreated.Connect(this, [this](ItemType) { Refresh(); });
    if (x >= g->gridWidth / 2) return;
    MirrorArt(*this);
}

void Item_Fish::Init() {
    Item_SimplePickable::Init();
    if (engine::SpriteRenderer* r = FishRenderer.get()) r->sprite = NormalFish;
}

bool Item_Fish::NeedsNoMoreBubbles() const {
    const ItemGrid* g = board();
    if (!g) return true;
    int need = 0;
    if (g->IsGoalCompleted(ItemType::Bubble, need)) return true;
    // The bubble piece exists from the moment of the throw, so bubbles in flight are among those
    // found here and need no counter of their own. With a need of 2, one settled and one in flight
    // already make the answer true.
    return static_cast<int>(g->GetItemsOfType(ItemType::Bubble).size()) >= need;
}

void Item_Fish::Refresh() {
    if (IsGone() || !NeedsNoMoreBubbles()) return;
    // The change goes one way: Refresh does not wake the fish, and the normal sprite comes back
    // only through Init.
    if (engine::SpriteRenderer* r = FishRenderer.get()) r->sprite = SleepFish;
}

void Item_Fish::OnPicked() {
    ItemGrid* g = board();
    if (!g || IsGone() || isSuspended || NeedsNoMoreBubbles()) return;

    const std::vector<Item*> bubbles = g->GetItemsOfType(ItemType::Bubble);
    std::vector<Item*> candidates;
    for (int row = 0; row < g->gridHeight; ++row)
        for (int col = 0; col < g->gridWidth; ++col) {
            Item* piece = g->GetCell(col, row)->content();
            if (!piece || !piece->isBlock() || piece->isSuspended) continue;
            // A bubble still on its way already holds its cell, so this also keeps a second one
            // from being blown onto the same block.
            const bool covered = std::any_of(bubbles.begin(), bubbles.end(),
                                             [col, row](const Item* b) { return b->x == col && b->y == row; });
            if (!covered) candidates.push_back(piece);
        }
    if (candidates.empty()) return;

    BoardSound::Play("item_fish");
    if (engine::Animator* a = animator.get()) a->SetTrigger("Pick");
    if (engine::ParticleSystem* p = bubbleParticle.get()) {
        p->Stop();
        p->Play();
    }
    engine::GameObject* start = BubbleStartPosition.get();
    const engine::Vec3 from = start ? start->transform().position() : transform().position();
    engine::GameObject* flying = world().templates().Instantiate(BubblePrefab, g->itemsContainer.get(), from);

    const Item* block = candidates[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(candidates.size())))];
    const engine::Vec3 to{static_cast<float>(block->x), static_cast<float>(block->y), from.z};
    Item* bubble = g->CreateItem(ItemType::Bubble, to.x, to.y, true);
    if (bubble) {
        if (engine::GameObject* c = bubble->contentContainer.get()) c->SetActive(false);
        bubble->Lock(this);
    }

    engine::Ref<Item_Fish> self(this);
    engine::Ref<Item> bubbleRef(bubble);
    engine::Ref<engine::GameObject> flyingRef(flying);
    if (!flying) {
        Arrive(bubbleRef, flyingRef);
    } else {
        const float t = FlightSeconds(from, to);
        engine::Transform& ft = flying->transform();
        ft.setLocalScale({0, 0, 1});
        tween::DoScale(ft, 1.0f, t).SetEase(engine::Ease::OutExpo);
        // The inverse of the flight time, so a shorter flight gives a higher speed: 0.5 seconds
        // gives 2, and the shortest flight of 0.05 gives 20.
        if (auto* a = flying->GetComponent<engine::Animator>()) a->SetFloat("PlaySpeed", 1.0f / t);
        tween::DoMove(ft, to, t).SetEase(engine::Ease::Linear).OnComplete([self, bubbleRef, flyingRef] {
            if (Item_Fish* fish = self.get(); fish && !fish->IsGone()) fish->Arrive(bubbleRef, flyingRef);
            else if (engine::GameObject* f = flyingRef.get()) f->Destroy();
        });
    }
    // The bubble just made may be the last one needed, in which case the fish falls asleep while
    // it is still in the air.
    Refresh();
}

void Item_Fish::Arrive(engine::Ref<Item> bubbleRef, engine::Ref<engine::GameObject> flying) {
    if (engine::GameObject* f = flying.get()) f->Destroy();
    Item* bubble = bubbleRef.get();
    ItemGrid* g = board();
    // The piece can leave the board during the flight; then there is nothing to reveal, and only
    // the flying object had to go.
    if (bubble && !bubble->isSuspended && !bubble->IsGone()) {
        bubble->Unlock(this);
        if (engine::GameObject* c = bubble->contentContainer.get()) c->SetActive(true);
        if (auto* b = dynamic_cast<Item_Bubble*>(bubble)) b->PlayIntro();
        // The block it was blown onto went while it flew.
        const CellInfo* cell = g ? g->GetCell(bubble->x, bubble->y) : nullptr;
        // A missing board or cell counts as an empty one. The pop comes after Unlock, so the lock
        // set in OnPicked is no longer on the bubble when it explodes.
        if (!cell || !cell->content()) bubble->Explode();
    }
    Refresh();
}

}  // namespace Quorvel
