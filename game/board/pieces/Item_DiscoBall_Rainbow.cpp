/*
 * The explosion starts the spin and a coroutine that holds the board's pieces, takes stock of them
 * again after the long wait, explodes them ring by ring and then lets go. HoldBoard and Release
 * form a pair: the list returned by one must go to the other, or pieces stay locked.
 */
#include "game/board/pieces/Item_DiscoBall_Rainbow.h"

#include <unordered_set>

#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/EffectTimeline.h"

namespace Quorvel {

void Item_DiscoBall_Rainbow::Suspend() {
    if (isSuspended || IsGone()) return;
    Item::Suspend();
    gameObject().Destroy();
}

void Item_DiscoBall_Rainbow::OnExplode() {
    if (engine::Animator* a = animator.get()) a->setEnabled(true);
    (void)PlayExplodeEffect();
}

std::vector<engine::Ref<Item>> Item_DiscoBall_Rainbow::HoldBoard() {
    std::vector<engine::Ref<Item>> held;
    ItemGrid* g = board();
    if (!g) return held;
    // A copy is walked, so changes to gridItems during the loop cannot upset it.
    const std::vector<engine::Ref<Item>> pieces = g->gridItems;
    for (const engine::Ref<Item>& ref : pieces) {
        Item* piece = ref.get();
        if (!piece || piece == this || !piece->fillSpace) continue;
        piece->Lock(this);
        piece->KeepAliveAfterSuspend();
        held.push_back(ref);
    }
    return held;
}

void Item_DiscoBall_Rainbow::Release(const std::vector<engine::Ref<Item>>& held) {
    for (const engine::Ref<Item>& ref : held)
        if (Item* piece = ref.get()) {
            piece->Unlock(this);
            piece->DontKeepAliveAfterSuspend();
        }
}

engine::Task<> Item_DiscoBall_Rainbow::PlayExplodeEffect() {
    EffectTimeline timeline;
    std::vector<engine::Ref<Item>> held = HoldBoard();
    BoardSound::Play("combo_disco_disco");
    Lock(this);
    co_await timeline.After(kHoldMs);
    if (IsGone()) co_return;
    // The board may have changed while it was held.
    Release(held);
    held = HoldBoard();
    // Named explicitly, since this class's own OnExplode would start the whole effect again.
    Item::OnExplode();
    co_await timeline.After(kFirstRingMs);
    if (IsGone()) co_return;

    std::unordered_set<engine::Ref<Item>> exploded;
    auto hit = [this, &exploded](int cx, int cy) {
        ItemGrid* g = board();
        const CellInfo* cell = g ? g->GetCell(cx, cy) : nullptr;
        Item* piece = cell ? cell->content() : nullptr;
        // A piece spanning several cells is met more than once, perhaps in different rings; the
        // set lets it explode only the first time.
        if (!piece || !exploded.insert(engine::Ref<Item>(piece)).second) return;
        piece->Explode();
    };
    // Rows first, then the columns without their corners. Ring 1 around (4, 4) takes x 3 to 5 in
    // rows 3 and 5, then (3, 4) and (5, 4): eight cells, each once.
    for (int i = 1; i <= kRings; ++i) {
        for (int cx = x - i; cx <= x + i; ++cx) hit(cx, y - i);
        for (int cx = x - i; cx <= x + i; ++cx) hit(cx, y + i);
        for (int cy = y - i + 1; cy <= y + i - 1; ++cy) hit(x - i, cy);
        for (int cy = y - i + 1; cy <= y + i - 1; ++cy) hit(x + i, cy);
        co_await timeline.After(kRingSpacingMs);
        if (IsGone()) co_return;
    }
    co_await timeline.After(kEndMs);
    if (IsGone()) co_return;
    Release(held);
    Suspend();
}

}  // namespace Quorvel
