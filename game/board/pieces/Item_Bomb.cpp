/*
 * A blast is a coroutine that gathers the square, locks and explodes its ordinary pieces, waits,
 * then lets them go, while other bombs in the square start their own delayed blast. It is entered
 * from a direct explosion or from a chain, and isExploded keeps the two from overlapping.
 */
#include "game/board/pieces/Item_Bomb.h"

#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_Bomb::Suspend() {
    Item::Suspend();
    SetGlowOnStatus(false);
}

void Item_Bomb::Explode() {
    // Read before the base call, so that only the change from unexploded to exploded starts a
    // blast.
    const bool wasExploded = isExploded;
    Item::Explode();
    if (!wasExploded && isExploded && !IsGone()) (void)ExplodeAndDestroy();
}

engine::Task<> Item_Bomb::ExplodeAndDestroy() {
    co_await ExplodeBomb(true);
    Suspend();
}

std::vector<Item*> Item_Bomb::GetItemsInSquare(ItemGrid& grid, int x, int y, int range, const Item* except) {
    std::vector<Item*> set;
    // With range 1 around (4, 4) this reads columns 3 to 5 and rows 3 to 5, nine cells.
    for (int i = x - range; i <= x + range; ++i)
        for (int j = y - range; j <= y + range; ++j) {
            const CellInfo* cell = grid.GetCell(i, j);
            Item* piece = cell ? cell->content() : nullptr;
            if (piece && piece != except && !Contains(set, piece)) set.push_back(piece);
        }
    return set;
}

engine::Task<> Item_Bomb::ExplodeBomb(bool /*forceLock*/) {
    Lock(this);
    KeepAliveAfterSuspend();
    ItemGrid* g = board();
    if (IsGone() || !g) co_return;
    BoardSound::Play("item_special_bomb");

    std::vector<engine::Ref<Item>> held;
    for (Item* piece : GetItemsInSquare(*g, x, y, g->gameConfig.bombExplodeRange, this)) {
        if (piece->isBomb()) {
            if (auto* bomb = dynamic_cast<Item_Bomb*>(piece)) (void)bomb->ExplodeWithDelay(kChainDelayMs);
            continue;
        }
        piece->Lock(this);
        piece->KeepAliveAfterSuspend();
        held.emplace_back(piece);
        piece->Explode();
    }
    co_await engine::Delay(kHoldMs);
    if (IsGone()) co_return;
    for (const engine::Ref<Item>& ref : held)
        if (Item* piece = ref.get()) {
            piece->Unlock(this);
            piece->DontKeepAliveAfterSuspend();
        }
    DontKeepAliveAfterSuspend();
}

engine::Task<> Item_Bomb::ExplodeWithDelay(double delayMs) {
    if (isExploded) co_return;
    SetIsExploded();
    Lock(this);
    co_await engine::Delay(delayMs);
    if (IsGone()) co_return;
    // The mark set for the wait is lifted so the base explosion meets a bomb that has not gone
    // off. Calling this class's own Explode here could start a second blast beside the awaited
    // one.
    SetIsNotExploded();
    Item::Explode();
    co_await ExplodeBomb(true);
    if (!IsGone()) Suspend();
}

}  // namespace Quorvel
