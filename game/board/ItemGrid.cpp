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

CellInfo* ItemGrid::GetCell(int x, int y) {
    if (x < 0 || y < 0 || x >= gridWidth || y >= gridHeight) return nullptr;
    return &cellsGrid[static_cast<size_t>(x) * static_cast<size_t>(gridHeight) + static_cast<size_t>(y)];
}

const CellInfo* ItemGrid::GetCell(int x, int y) const { return const_cast<ItemGrid*>(this)->GetCell(x, y); }

bool ItemGrid::FootprintCells(int x, int y, int width, int height, std::vector<CellInfo*>& out) {
    out.clear();
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return false;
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
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::abs(fx) > 1e6f || std::abs(fy) > 1e6f) {
        engine::Log::Warning("CreateItem: position out of range for " + ItemTypeName(type));
        return nullptr;
    }
    const int a = static_cast<int>(std::trunc(fx));
    const int b = static_cast<int>(std::trunc(fy));
    const ItemSettings& s = prefab->settings;
    bool claim = GetCellsIfEmpty(a, b, s.width, s.height, nullptr, true).has_value();
    if (!claim && !createAnyWay) return nullptr;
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
    item->itemType = type;
    item->grid = engine::Ref<ItemGrid>(this);
    item->Init();
    item->transform().setPosition({fx, fy, 0});
    if (claim) {
        item->Move(a, b, false, 1, true);
    } else {
        item->x = a;
        item->y = b;
    }
    gridItems.emplace_back(item);
    onItemCreated.Raise(type);
    if (IsComboType(type)) item->Explode();
    return item;
}

void ItemGrid::RemoveItem(Item* item) {
    auto it = std::find_if(gridItems.begin(), gridItems.end(),
                           [item](const engine::Ref<Item>& r) { return r.get() == item; });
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
            if (item->hasGoalCollectEffect) {
                if (goalItemContainer.AddReachedGoal) goalItemContainer.AddReachedGoal(key, *item);
            } else if (goalItemContainer.SetReachedGoal) {
                goalItemContainer.SetReachedGoal(key, reached);
            }
            onGoalItemCollected.Raise(key);
        }
    }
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

uint32_t ItemGrid::NextGroupMark() {
    if (cellGroupMarks_.size() != cellsGrid.size()) cellGroupMarks_.assign(cellsGrid.size(), 0);
    if (++groupMark_ == 0) {
        // After the counter wraps an old mark could read as this search's: none is left.
        std::fill(cellGroupMarks_.begin(), cellGroupMarks_.end(), 0);
        for (CellInfo& cell : cellsGrid)
            if (Item* i = cell.content()) i->groupMark_ = 0;
        for (const auto& r : gridItems)
            if (Item* i = r.get()) i->groupMark_ = 0;
        groupMark_ = 1;
    }
    return groupMark_;
}

void ItemGrid::OnDestroy() { destroyed = true; }

}  // namespace Quorvel
