/*
 * Runs the board's contents: finds cells, places and removes pieces, keeps goal counts, starts the
 * boosters and collects groups of touching pieces of one type. CreateItem checks the footprint,
 * gets a piece from the factory and lists it in gridItems; RemoveItem takes it off that list and
 * credits its goal. The group search depends on the column-by-column layout of cellsGrid and on
 * marks that grow with each search, so it needs a fresh mark from NextGroupMark.
 */
#include "game/board/ItemGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/board/Dice.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/helps/Anvil.h"
#include "game/board/helps/BoxingGlove.h"
#include "game/board/helps/Hammer.h"

namespace Quorvel {

// Cells are stored column by column: on a board 9 high, (2, 3) is at 2 * 9 + 3 = 21. JoinSameType
// steps through the array by this layout, so the two must change together.
CellInfo* ItemGrid::GetCell(int x, int y) {
    if (x < 0 || y < 0 || x >= gridWidth || y >= gridHeight) return nullptr;
    return &cellsGrid[static_cast<size_t>(x) * static_cast<size_t>(gridHeight) + static_cast<size_t>(y)];
}

const CellInfo* ItemGrid::GetCell(int x, int y) const { return const_cast<ItemGrid*>(this)->GetCell(x, y); }

// Succeeds only when the whole footprint is on the board and free of holes. On false, `out` may
// hold the cells gathered before a hole, so callers use it only on true.
bool ItemGrid::FootprintCells(int x, int y, int width, int height, std::vector<CellInfo*>& out) {
    out.clear();
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return false;
    // Added in 64 bits, so that a position near the int limit cannot overflow and pass as being on
    // the board.
    if (static_cast<int64_t>(x) + width > gridWidth || static_cast<int64_t>(y) + height > gridHeight) return false;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            CellInfo* cell = GetCell(x + i, y + j);
            if (cell->isHole()) return false;
            out.push_back(cell);
        }
    return true;
}

std::optional<std::vector<CellInfo*>> ItemGrid::GetCells(int x, int y, int width, int height) {
    std::vector<CellInfo*> cells;
    if (!FootprintCells(x, y, width, height, cells)) return std::nullopt;
    return cells;
}

// Returns nullopt when a cell is missing or taken. With returnSuspendedButAlive this is more than
// a query: a suspended piece kept alive by an effect is taken off its cells to make room.
std::optional<std::vector<CellInfo*>> ItemGrid::GetCellsIfEmpty(int x, int y, int width, int height,
                                                                 Item* itemToIgnore, bool returnSuspendedButAlive) {
    std::vector<CellInfo*> cells;
    if (!FootprintCells(x, y, width, height, cells)) return std::nullopt;
    for (CellInfo* cell : cells) {
        Item* occupant = cell->content();
        if (!occupant || occupant == itemToIgnore) continue;
        if (returnSuspendedButAlive && occupant->IsSuspenedButAlive()) {
            occupant->ClearManagedCells();
            continue;
        }
        return std::nullopt;
    }
    return cells;
}

std::vector<Item*> ItemGrid::GetItemsOfType(ItemType type) const {
    std::vector<Item*> out;
    for (const auto& ref : gridItems)
        if (Item* item = ref.get(); item && item->itemType == type) out.push_back(item);
    return out;
}

// Resolves random types first, so the prefab, the piece and the event below all see the concrete
// type. For a coloured box the random block's number is raised by 40: block 2 becomes box 42.
// Returns null when the type has no prefab, the position is unusable, or the cells are taken and
// createAnyWay is false.
Item* ItemGrid::CreateItem(ItemType type, float fx, float fy, bool createAnyWay) {
    switch (type) {
        case ItemType::RandomBlock: type = GetRandomBlock(); break;
        case ItemType::RandomDiscoBall: type = GetRandomDiscoBall(); break;
        case ItemType::Pickable_BalloonColored: type = GetRandomBalloon(); break;
        // No piece stands for "any coloured box": one of the level's colours does.
        case ItemType::Pickable_BoxColored: type = ToItemType(ToInt(GetRandomBlock()) + 40); break;
        default: break;
    }
    ItemFactory* factory = itemFactory.get();
    const ItemPrefab* prefab = factory ? factory->GetItemPrefab(type) : nullptr;
    if (!prefab) {
        engine::Log::Warning("Type not found : " + ItemTypeName(type));
        return nullptr;
    }
    // Converting NaN or a float beyond the int range to int is undefined behaviour, so such
    // positions are refused before the casts below.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::abs(fx) > 1e6f || std::abs(fy) > 1e6f) {
        engine::Log::Warning("CreateItem: position out of range for " + ItemTypeName(type));
        return nullptr;
    }
    const int a = static_cast<int>(std::trunc(fx));
    const int b = static_cast<int>(std::trunc(fy));
    const ItemSettings& s = prefab->settings;
    bool claim = GetCellsIfEmpty(a, b, s.width, s.height, nullptr, true).has_value();
    if (!claim && !createAnyWay) return nullptr;
    // With createAnyWay only the occupant of the anchor cell is put off the board. Setting claim
    // then lets Move try for the cells; Move makes its own check and can still refuse.
    if (!claim && s.fillSpace) {
        if (CellInfo* cell = GetCell(a, b)) {
            if (Item* occupant = cell->content()) {
                // Replaced: it leaves the board like any removed piece (goals, score).
                occupant->ClearManagedCells();
                occupant->Suspend();
                claim = true;
            }
        }
    }

    Item* item = factory->CreateItem(type, itemsContainer.get());
    if (!item) return nullptr;
    // Type and grid are set before Init, so that Init can rely on them for new and reused pieces
    // alike.
    item->itemType = type;
    item->grid = engine::Ref<ItemGrid>(this);
    item->Init();
    // The visual position keeps the fraction that the anchor drops: a piece created at y 3.5
    // stands there while its anchor is cell 3.
    item->transform().setPosition({fx, fy, 0});
    if (claim) {
        item->Move(a, b, false, 1, true);
    } else {
        // Without a claim the piece holds no cells and only remembers its anchor, as when it is
        // created above the top row.
        item->x = a;
        item->y = b;
    }
    // Listed before the event and before a combo goes off, so code run by either already finds the
    // piece in gridItems.
    gridItems.emplace_back(item);
    onItemCreated.Raise(type);
    if (IsComboType(type)) item->Explode();
    return item;
}

void ItemGrid::RemoveItem(Item* item) {
    auto it = std::find_if(gridItems.begin(), gridItems.end(),
                           [item](const engine::Ref<Item>& r) { return r.get() == item; });
    // A piece not on the list is ignored, so a second call for the same piece cannot count its
    // goal twice.
    if (it == gridItems.end()) return;
    gridItems.erase(it);
    std::erase_if(registerdItemsForUnlockBoard, [item](const engine::Ref<Item>& r) { return r.get() == item || !r; });
    // Pieces torn down with the board (its scene is closing) were not collected: they count for
    // no goal and raise nothing, so no listener works on a scene that is going away.
    if (IsDestroying()) return;
    ProcessItems();
    if (item->isCollectable && !isEditMode) {
        const ItemType key = GoalKeyOf(item->itemType);
        if (goalsHash.count(key)) {
            const int reached = ++reachedGoals[key];
            // reachedGoals has already grown here in both cases. With a collect effect the display
            // gets the piece itself; without one it gets the new total.
            if (item->hasGoalCollectEffect) {
                if (goalItemContainer.AddReachedGoal) goalItemContainer.AddReachedGoal(key, *item);
            } else if (goalItemContainer.SetReachedGoal) {
                goalItemContainer.SetReachedGoal(key, reached);
            }
            onGoalItemCollected.Raise(key);
        }
    }
    // Raised last, so listeners see the updated goal counts, and also for pieces that count for no
    // goal.
    onItemRemoved.Raise(item);
}

void ItemGrid::AddGoal(ItemType type, int count) {
    // Only an existing goal grows: a spreading obstacle on a level without its goal must not
    // invent a goal the board never counts.
    const bool exists = std::any_of(goals.begin(), goals.end(), [type](const Goal& g) { return g.itemType == type; });
    if (!exists) return;
    if (goalItemContainer.AddGoal) goalItemContainer.AddGoal(type, count);
    for (Goal& g : goals)
        if (g.itemType == type) g.count += count;
}

void ItemGrid::AddRechedGoal(ItemType type) {
    if (isEditMode || !goalsHash.count(type)) return;
    ItemType key = type;
    const int32_t t = ToInt(type);
    if (t >= 35 && t <= 40) key = ItemType::Pickable_BalloonColored;
    else if (t >= 42 && t <= 47) key = ItemType::Pickable_BoxColored;
    else if (type == ItemType::Pickable_3StepBox || type == ItemType::Pickable_2StepBox) key = ItemType::Pickable_Box;
    const int reached = ++reachedGoals[key];
    if (goalItemContainer.SetReachedGoal) goalItemContainer.SetReachedGoal(key, reached);
    onGoalItemCollected.Raise(key);
}

// needCount is what is still missing: a goal of 10 with 7 reached gives false and 3. False with 0
// means edit mode or no goal of this type. The first matching goal decides.
bool ItemGrid::IsGoalCompleted(ItemType itemType, int& needCount) const {
    needCount = 0;
    if (isEditMode) return false;
    for (const Goal& g : goals) {
        if (g.itemType != itemType) continue;
        auto r = reachedGoals.find(itemType);
        const int reached = r == reachedGoals.end() ? 0 : r->second;
        if (reached >= g.count) return true;
        needCount = g.count - reached;
        return false;
    }
    return false;
}

// A type that was never counted reads as 0 reached. Outside edit mode, a level without goals
// counts as completed.
bool ItemGrid::AreGoalsCompleted() const {
    if (isEditMode) return false;
    for (const Goal& g : goals) {
        auto r = reachedGoals.find(g.itemType);
        if ((r == reachedGoals.end() ? 0 : r->second) < g.count) return false;
    }
    return true;
}

void ItemGrid::OnItemCollected(Item* item, ItemType collectedBy) { onItemCollected.Raise(item, collectedBy); }

void ItemGrid::OnItemSuspended(Item* item) { onItemSuspended.Raise(item); }

void ItemGrid::OnPlayerPlayed() {
    // Walks a copy, because a piece's reaction may add or remove pieces and so invalidate
    // iteration over gridItems. Each piece is tested when its turn comes, since an earlier one may
    // have suspended or destroyed it.
    const std::vector<engine::Ref<Item>> snapshot = gridItems;
    for (const auto& ref : snapshot)
        if (Item* item = ref.get(); item && !item->isSuspended && !item->IsGone()) item->OnPlayerPlayed();
}

bool ItemGrid::CreateDice(int x, int y) {
    ItemFactory* factory = itemFactory.get();
    engine::GameObject* made = factory ? factory->CreateDice(itemsContainer.get()) : nullptr;
    Dice* dice = made ? made->GetComponent<Dice>() : nullptr;
    if (!dice) {
        if (made) made->Destroy();
        return false;
    }
    // Set before Hit, which runs on this board.
    dice->itemGrid = engine::Ref<ItemGrid>(this);
    return dice->Hit(x, y);
}

bool ItemGrid::CreateHammer(int x, int y, engine::Vec3 hammerStartPosition) {
    return Hammer::Create(*this, x, y, hammerStartPosition);
}

bool ItemGrid::CreateAnvil(int x, int y) { return Anvil::Create(*this, x, y); }

bool ItemGrid::CreateBoxingGlove(int x, int y, float startPosition) {
    return BoxingGlove::Create(*this, x, y, startPosition);
}

namespace {
constexpr uint32_t kRingMark = UINT32_MAX;  // not below any search's mark
}

// Surrounds the marks with a ring one cell wide that reads as already visited, so the walk needs
// no bounds checks. A 3x2 board has ringed = 4 and 5 * 4 = 20 marks; cell (0, 0) is at 5 and cell
// (2, 1) at 3 * 4 + 2 = 14.
void ItemGrid::LayOutGroupMarks() {
    const int ringed = gridHeight + 2;
    groupMarks_.assign(static_cast<size_t>(gridWidth + 2) * static_cast<size_t>(ringed), kRingMark);
    for (int x = 0; x < gridWidth; ++x) {
        auto column = groupMarks_.begin() + static_cast<std::ptrdiff_t>((x + 1) * ringed + 1);
        std::fill(column, column + gridHeight, 0u);
    }
    // A member goes on the stack at most once at a time, and each joined piece uses up a cell of
    // its own, so one slot per cell plus one for the start is enough.
    groupStack_.resize(static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight) + 1);
    groupMarksWidth_ = gridWidth;
    groupMarksHeight_ = gridHeight;
}

// Each search takes a higher number, which makes all earlier marks stale without clearing them. A
// change of board size forces a new layout first, because the offsets depend on the height.
uint32_t ItemGrid::NextGroupMark() {
    if (groupMarksWidth_ != gridWidth || groupMarksHeight_ != gridHeight) LayOutGroupMarks();
    if (++groupMark_ == 0) {
        // After the counter wraps an old mark could read as this search's: none is left.
        LayOutGroupMarks();
        for (CellInfo& cell : cellsGrid)
            if (Item* i = cell.content()) i->groupMark_ = 0;
        for (const auto& r : gridItems)
            if (Item* i = r.get()) i->groupMark_ = 0;
        groupMark_ = 1;
    }
    return groupMark_;
}

// Adds to the set every piece of `type` connected to start and returns how many were new. It is a
// depth-first walk with its own stack; the order is up, down, left, right, as in a recursive
// version. The mark must come from NextGroupMark, with the pieces already in the set marked with
// it.
int ItemGrid::JoinSameType(Item* start, ItemType type, uint32_t mark, std::vector<Item*>& set) {
    // A cell is looked at once per search, whatever it holds: what it holds cannot change while
    // the walk runs. Pieces are marked too, for pieces covering several cells and for what the
    // caller's set already holds.
    int joined = 0;
    if (start->groupMark_ != mark) {
        start->groupMark_ = mark;
        set.push_back(start);
        ++joined;
    }
    const int w = gridWidth, h = gridHeight, ringed = h + 2;
    if (cellsGrid.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return joined;
    // A piece off the board, for example at x -1000, would give indices outside the arrays, so it
    // can join but is not walked from.
    auto onBoard = [w, h](const Item* i) { return i->x >= 0 && i->y >= 0 && i->x < w && i->y < h; };
    auto stepFrom = [h, ringed](const Item* i) {
        // Place in the ringed marks, place in the cells, next direction. With h = 9, a piece at
        // (2, 3) gives 3 * 11 + 4 = 37 and 2 * 9 + 3 = 21. Only the anchor cell is used, even for
        // larger pieces.
        return GroupStep{(i->x + 1) * ringed + i->y + 1, i->x * h + i->y, 0};
    };
    if (!onBoard(start)) return joined;
    uint32_t* marks = groupMarks_.data();
    const CellInfo* cells = cellsGrid.data();
    GroupStep* stack = groupStack_.data();
    GroupStep at = stepFrom(start);  // the member walked from; the members it left wait on the stack
    Item* child = nullptr;
    // The neighbour a step away, in the ringed marks and on the board: true when it joined and
    // is the member to walk from next.
    auto look = [&](int32_t markedStep, int32_t cellStep) {
        const int32_t marked = at.marked + markedStep;
        // True for the ring and for cells this search has looked at. It must be tested before the
        // cell is read, since a step off the board has no valid cell index.
        if (marks[marked] >= mark) return false;
        marks[marked] = mark;
        Item* n = cells[at.cell + cellStep].content();
        if (!n || n->itemType != type || n->groupMark_ == mark) return false;
        n->groupMark_ = mark;
        set.push_back(n);
        ++joined;
        child = n;
        return onBoard(n);
    };
    size_t depth = 0;
    for (;;) {
        // Up, down, left, right, from where the member left off. The four looks are spelt out so
        // the walk keeps its place in registers instead of counting directions through memory.
        bool descend = false;
        switch (at.next) {
            case 0:
                if ((descend = look(1, 1))) {
                    // The next direction is stored before the member is pushed, so that it resumes
                    // there when popped instead of repeating this look.
                    at.next = 1;
                    break;
                }
                [[fallthrough]];
            case 1:
                if ((descend = look(-1, -1))) {
                    at.next = 2;
                    break;
                }
                [[fallthrough]];
            case 2:
                // Left and right change the column, which is a whole column's length in each
                // array: ringed in the marks, h in the cells.
                if ((descend = look(-ringed, -h))) {
                    at.next = 3;
                    break;
                }
                [[fallthrough]];
            case 3:
                descend = look(ringed, h);
                // After its last look a member is finished: if it comes back from the stack it
                // takes the default case and the walk falls back further. For three equal pieces
                // in a column, started at the bottom, two are pushed, the top one finds nothing,
                // both are popped, and the result is 3 if start was not yet marked.
                at.next = 4;
                break;
            default: break;
        }
        if (descend) {
            stack[depth++] = at;
            at = stepFrom(child);
        } else if (depth > 0) {
            at = stack[--depth];
        } else {
            break;
        }
    }
    return joined;
}

void ItemGrid::OnDestroy() { destroyed = true; }

}  // namespace Quorvel
