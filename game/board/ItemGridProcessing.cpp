// The board's processing pass: per-piece updates, falls, refills, the unlock registry and the
// no-move check.
#include <algorithm>
#include <numeric>

#include "game/board/BoardRandom.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace {

// How a footprint placed at a row looks to a falling piece.
enum class Fit {
    Land,  // every cell on the board, no hole, nothing else in it
    Skip,  // a cell off the board or a hole: fall through
    Stop,  // something that cannot give way
    Pass,  // pieces that may still fall themselves: go on without landing here
};

bool CannotGiveWay(const Item& other) {
    return (other.isStaticObject && other.fillSpace) || other.blockingObject || other.isLocked();
}

Fit Evaluate(ItemGrid& g, const Item& p, int x, int r) {
    if (p.width == 1 && p.height == 1) {
        const CellInfo* cell = g.GetCell(x, r);
        if (!cell || cell->isHole()) return Fit::Skip;
        const Item* other = cell->content();
        if (!other || other == &p) return Fit::Land;
        return CannotGiveWay(*other) ? Fit::Stop : Fit::Pass;
    }
    for (int i = 0; i < p.width; ++i)
        for (int j = 0; j < p.height; ++j) {
            const CellInfo* cell = g.GetCell(x + i, r + j);
            if (!cell || cell->isHole()) return Fit::Skip;
        }
    bool occupied = false;
    for (int i = 0; i < p.width; ++i)
        for (int j = 0; j < p.height; ++j) {
            const Item* other = g.GetCell(x + i, r + j)->content();
            if (!other || other == &p) continue;
            if (CannotGiveWay(*other)) return Fit::Stop;
            occupied = true;
        }
    return occupied ? Fit::Pass : Fit::Land;
}

}  // namespace

void ItemGrid::ProcessItems() {
    if (!isActiveAndEnabled() || processingItems) return;
    processingItems = true;
}

void ItemGrid::OnItemMoved(Item* /*item*/) { ProcessItems(); }

void ItemGrid::LateUpdate() {
    if (processingItems) {
        const std::vector<engine::Ref<Item>> snapshot = gridItems;
        auto live = [](const engine::Ref<Item>& r) -> Item* {
            Item* i = r.get();
            return i && !i->isSuspended && !i->IsGone() ? i : nullptr;
        };
        for (const auto& r : snapshot)
            if (Item* i = live(r)) i->OnUpdate();
        for (const auto& r : snapshot)
            if (Item* i = live(r)) i->OnProcessStart();
        for (const auto& r : snapshot)
            if (Item* i = live(r); i && !i->isProcessed()) i->OnProcess();
        Settle();
        processingItems = false;
        somethingIsLockedInGrid = true;
    }

    // Pieces waiting for the board to come to rest are served in the first late update that
    // finds it unlocked.
    if (!registerdItemsForUnlockBoard.empty() && IsBoardUnlocked()) {
        const std::vector<engine::Ref<Item>> waiting = std::move(registerdItemsForUnlockBoard);
        registerdItemsForUnlockBoard.clear();
        // A piece served earlier in this walk may have taken a later one off the board.
        for (const auto& r : waiting)
            if (Item* i = r.get(); i && !i->isSuspended && !i->IsGone()) i->OnBoardUnlocked();
    }

    // The check stays armed until it can run on a board at rest.
    if (somethingIsLockedInGrid && !isEditMode && IsBoardUnlocked()) {
        somethingIsLockedInGrid = false;
        if (!CheckIfHasAnyMove() && !CreateDice(0, 0)) onNoPossibleMove.Raise();
    }
}

engine::Task<bool> ItemGrid::RepositionItems() { return engine::FromResult(Settle()); }

bool ItemGrid::Settle() {
    // Every round either moves a piece to a lower row or fills a column, so the board runs out
    // of work; the cap only guards against a piece class that keeps asking.
    const int cap = 4 * (gridWidth * gridHeight + 1);
    bool any = false;
    for (int round = 0; round < cap; ++round) {
        bool changed = FallOnce();
        changed = FillEmptySpaces() || changed;
        if (!changed) break;
        any = true;
    }
    return any;
}

bool ItemGrid::FallOnce() {
    ++fallVisit_;
    bool moved = false;
    for (int row = 0; row < gridHeight; ++row)
        for (int col = 0; col < gridWidth; ++col) {
            Item* p = GetCell(col, row)->content();
            if (!p || p->fallVisit_ == fallVisit_) continue;
            p->fallVisit_ = fallVisit_;
            if (p->isStaticObject || p->isLocked()) continue;
            const int px = p->x, py = p->y;
            int target = py;
            for (int r = py; r >= 0; --r) {
                const Fit fit = Evaluate(*this, *p, px, r);
                if (fit == Fit::Land) target = r;
                else if (fit == Fit::Stop) break;
            }
            if (target != py && p->Move(px, target, true, 1, true)) moved = true;
        }
    return moved;
}

bool ItemGrid::FillEmptySpaces() {
    // A column is refilled from the lowest row at which it is empty all the way up; a cell
    // sheltered below a piece that cannot fall stays empty.
    std::vector<int> topPiece(static_cast<size_t>(gridWidth), -1);
    for (int col = 0; col < gridWidth; ++col)
        for (int row = gridHeight - 1; row >= 0; --row)
            if (GetCell(col, row)->content()) {
                topPiece[static_cast<size_t>(col)] = row;
                break;
            }
    bool created = false;
    for (int row = 0; row < gridHeight; ++row)
        for (int col = 0; col < gridWidth; ++col) {
            CellInfo* cell = GetCell(col, row);
            if (cell->content() || row <= topPiece[static_cast<size_t>(col)]) continue;
            if (isEditMode) {
                if (!cell->isHole() && CreateItem(ItemType::None, static_cast<float>(col), static_cast<float>(row), false))
                    created = true;
            } else if (CreateRandomNewItemForColumn(col, row)) {
                created = true;
            }
            topPiece[static_cast<size_t>(col)] = gridHeight - 1;
        }
    return created;
}

bool ItemGrid::CreateRandomNewItemForColumn(int x, int y) {
    bool created = false;
    int k = 0;
    for (int i = y; i < gridHeight; ++i) {
        const CellInfo* cell = GetCell(x, i);
        if (cell->isHole() || cell->content()) continue;
        ItemType type = GetNewItemTypeForCreation();
        if (type == ItemType::Bubble) {
            CreateBubbleAtRandomPosition();
            type = GetRandomBlock();
        }
        const float sx = static_cast<float>(x), sy = static_cast<float>(kSpawnRow + k);
        Item* piece = CreateItem(type, sx, sy, true);
        if (!piece) piece = CreateItem(GetRandomBlock(), sx, sy, true);
        if (piece && !piece->Move(x, i, true, 1, true)) {
            // A goal piece that cannot enter the cell (a footprint too large) must not wait above
            // the board for good: it goes uncounted and a block takes its place.
            piece->isCollectable = false;
            piece->Suspend();
            piece = CreateItem(GetRandomBlock(), sx, sy, true);
            if (piece) piece->Move(x, i, true, 1, true);
        }
        if (piece) created = true;
        ++k;
    }
    return created;
}

int ItemGrid::CountOnBoard(ItemType type) const {
    if (type == ItemType::None) return 0;
    int n = 0;
    for (const auto& r : gridItems)
        if (const Item* i = r.get(); i && i->itemType == type) ++n;
    return n;
}

bool ItemGrid::HasOnBoard(ItemType type) const {
    return std::any_of(gridItems.begin(), gridItems.end(),
                       [type](const engine::Ref<Item>& r) { return r && r->itemType == type; });
}

ItemGrid::ItemType ItemGrid::GetNewItemTypeForCreation() {
    std::vector<size_t> order(goals.size());
    std::iota(order.begin(), order.end(), 0);
    BoardRandom::Shuffle(order);

    auto reachedOf = [this](ItemType t) {
        auto it = reachedGoals.find(t);
        return it == reachedGoals.end() ? 0 : it->second;
    };
    auto initOf = [this](ItemType t) {
        auto it = itemInitCounts.find(t);
        return it == itemInitCounts.end() ? 0 : it->second;
    };
    auto countWithCage = [this](ItemType t) { return CountOnBoard(t) + CountOnBoard(GetCageTypeOf(t)); };

    for (size_t index : order) {
        const ItemType g = goals[index].itemType;
        const int n = goals[index].count;
        // Balloons and bubbles have their own producers while those stand on the board.
        if (g == ItemType::Pickable_Balloon && HasOnBoard(ItemType::BalloonThrower)) continue;
        if (g == ItemType::Bubble && HasOnBoard(ItemType::Fish)) continue;

        int c = countWithCage(g);
        int init = initOf(g);
        switch (g) {
            case ItemType::Pickable_Box:
                for (ItemType t : {ItemType::Pickable_2StepBox, ItemType::Pickable_3StepBox, ItemType::Cage_2StepBox,
                                   ItemType::Cage_3StepBox})
                    c += CountOnBoard(t);
                break;
            case ItemType::Pickable_GemBox: c += CountOnBoard(ItemType::Pickable_GemBoxOpened); break;
            case ItemType::Pickable_BalloonColored:
                for (int t = 35; t <= 40; ++t) {
                    c += countWithCage(ToItemType(t));
                    init += initOf(ToItemType(t));
                }
                break;
            case ItemType::Pickable_BoxColored:
                for (int t = 42; t <= 47; ++t) {
                    c += countWithCage(ToItemType(t));
                    init += initOf(ToItemType(t));
                }
                break;
            default: break;
        }
        const int reached = reachedOf(g);

        int free = 0;
        for (int col = 0; col + 1 < gridWidth; ++col)
            for (int row = 0; row < gridHeight; ++row) {
                const CellInfo* cell = GetCell(col, row);
                if (cell->isHole()) continue;
                const Item* content = cell->content();
                if (!content || content->isBlock()) ++free;
            }

        switch (g) {
            case ItemType::Pickable_Carrot:
            case ItemType::Pickable_Potato:
            case ItemType::Ball:
            case ItemType::Honey:
            case ItemType::BowlingItem: continue;  // they come from their own producers
            default: break;
        }
        // A combo sets itself off as it appears: one brought by the refill would clear cells for
        // the next refill to fill with another, and the board would play on its own. Combos are
        // made by merges only.
        if (IsComboType(g)) continue;
        if (!IsBlockType(g) && c >= n - reached) continue;

        if (c <= init) {
            if (c >= (2 * init) / 3) {
                if (BoardRandom::Range(0, 4) == 1) return g;
            } else if (BoardRandom::Range(1, init + 1) <= init - c) {
                return g;
            }
        }
        if (c <= free / 2) {
            if (c >= free / 4) {
                if (BoardRandom::Range(0, 4) == 1) return g;
            } else if (BoardRandom::Range(1, free + 1) <= free - c) {
                return g;
            }
        }
    }
    return GetRandomBlock();
}

bool ItemGrid::IsBoardUnlocked() const {
    // The cells cover every piece standing on them, on the board's list or not (a piece an effect
    // still holds); the list adds the pieces that stand on no cell.
    for (const CellInfo& cell : cellsGrid)
        if (const Item* i = cell.content(); i && i->isLocked()) return false;
    for (const auto& r : gridItems)
        if (const Item* i = r.get(); i && (!i->fillSpace || i->managedCells.empty()) && i->isLocked()) return false;
    return true;
}

void ItemGrid::RegisterItemForUnlockBoard(Item* item) {
    if (!item) return;
    if (IsBoardUnlocked()) {
        item->OnBoardUnlocked();
        return;
    }
    const bool known = std::any_of(registerdItemsForUnlockBoard.begin(), registerdItemsForUnlockBoard.end(),
                                   [item](const engine::Ref<Item>& r) { return r.get() == item; });
    if (!known) registerdItemsForUnlockBoard.emplace_back(item);
}

bool ItemGrid::CheckIfHasAnyMove() const {
    for (const auto& r : gridItems)
        if (const Item* i = r.get(); i && ToInt(i->itemType) >= 8 && ToInt(i->itemType) <= 32) return true;
    auto pair = [](const Item* a, const Item* b) { return a && b && a != b && a->isBlock() && a->itemType == b->itemType; };
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) {
            const Item* a = GetCell(x, y)->content();
            if (!a) continue;
            if (const CellInfo* right = GetCell(x + 1, y); right && pair(a, right->content())) return true;
            if (const CellInfo* up = GetCell(x, y + 1); up && pair(a, up->content())) return true;
        }
    return false;
}

}  // namespace Quorvel
