/*
 * Collects the pieces along one row or column and keeps them in two containers. The list serves
 * the lock check, Hold and Release for the whole sweep, while the table shrinks as HitKeys
 * explodes pieces. Callers pair each Hold with one Release.
 */
#include "game/board/helps/BoosterPath.h"

#include "game/board/CellInfo.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

BoosterPath BoosterPath::Column(ItemGrid& grid, int x) {
    BoosterPath path;
    for (int i = 0; i < grid.gridHeight; ++i)
        if (const CellInfo* cell = grid.GetCell(x, i))
            if (Item* piece = cell->content()) path.Take(piece, piece->y);
    return path;
}

BoosterPath BoosterPath::Row(ItemGrid& grid, int y) {
    BoosterPath path;
    for (int i = 0; i < grid.gridWidth; ++i)
        if (const CellInfo* cell = grid.GetCell(i, y))
            if (Item* piece = cell->content()) path.Take(piece, piece->x);
    return path;
}

void BoosterPath::Take(Item* piece, int key) {
    // A piece covering several cells of the line turns up once per cell; only its first sighting
    // counts, so it is locked once.
    for (const auto& [ref, k] : items_)
        if (ref.get() == piece) return;
    items_.emplace_back(piece, key);
    table_.emplace(key, piece);
}

bool BoosterPath::AnyLocked() const {
    for (const auto& [ref, key] : items_)
        if (const Item* p = ref.get(); p && p->isLocked()) return true;
    return false;
}

void BoosterPath::Hold() {
    for (const auto& [ref, key] : items_)
        if (Item* p = ref.get()) {
            p->Lock(nullptr);
            p->KeepAliveAfterSuspend();
        }
}

void BoosterPath::Release() {
    // Pieces whose reference no longer resolves are skipped.
    for (const auto& [ref, key] : items_)
        if (Item* p = ref.get()) {
            p->Unlock(nullptr);
            p->DontKeepAliveAfterSuspend();
        }
}

void BoosterPath::HitKeys(int lo, int hi) {
    for (auto it = table_.lower_bound(lo); it != table_.end() && it->first <= hi;) {
        engine::Ref<Item> ref = it->second;
        // The reference is copied and the entry erased before Explode runs, so the loop no longer
        // depends on that entry and an overlapping later range cannot hit the piece again.
        it = table_.erase(it);
        if (Item* p = ref.get()) p->Explode();
    }
}

}  // namespace Quorvel
