/*
 * Answers hits by moving one random potato from the farm to the board, or by blowing up the farm
 * itself. Init restores the potatoes from grown_, since Explode erases them from Carrots as they
 * leave.
 */
#include "game/board/pieces/spawners/Item_PotatoFarm.h"

#include "game/board/BoardRandom.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_PotatoFarm::Init() {
    Item_SimplePickable::Init();
    pendingCarrotCount = 0;
    // A farm back from the pool grows all its potatoes again.
    if (grown_.empty()) grown_ = Carrots;
    Carrots = grown_;
    for (const auto& potato : Carrots)
        if (engine::GameObject* p = potato.get()) p->SetActive(true);
    canBePickedMultiTimePerMove = true;
}

void Item_PotatoFarm::Explode() {
    if (IsGone() || isSuspended || isExploded) return;
    ItemGrid* g = board();
    int need = 0;
    // Without a board the goal counts as complete, so g is not null past the next block.
    const bool complete = !g || g->IsGoalCompleted(ItemType::Pickable_Potato, need);
    if (Carrots.empty() || complete) {
        Item::Explode();
        return;
    }
    // Enough potatoes are on their way: the hit is spent and the farm keeps what it has.
    if (pendingCarrotCount >= need) return;

    const size_t i = static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(Carrots.size())));
    engine::GameObject* spot = Carrots[i].get();
    Carrots.erase(Carrots.begin() + static_cast<std::ptrdiff_t>(i));
    ++pendingCarrotCount;
    const engine::Vec3 at = spot ? spot->transform().position() : transform().position();
    Item* potato = g->CreateItem(ItemType::Pickable_Potato, at.x, at.y + 2, true);
    if (potato) {
        potato->OnSuspended.Connect(potato, [] {
            if (pendingCarrotCount > 0) --pendingCarrotCount;
        });
    } else {
        --pendingCarrotCount;
    }
    if (spot) spot->SetActive(false);
    if (Carrots.empty()) Item::Explode();
}

}  // namespace Quorvel
