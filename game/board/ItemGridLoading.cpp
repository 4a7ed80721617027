// Building a level from its file, the block colour lists and the start fill.
#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/board/BoardRandom.h"
#include "game/board/Border.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/StarThresholds.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

namespace {

void LogLevel(int levelNum, const std::string& what) {
    engine::Log::Warning("Level " + std::to_string(levelNum) + ": " + what);
}

// The types that make a colour part of the level: its block, disco ball, coloured balloon,
// coloured box, caged coloured balloon and coloured ball box.
bool ForcesColour(ItemType type, int colour) {
    // Each type family runs in colour order, so one colour index picks a member from each. Colour
    // 3, for example, is forced by types 5, 14, 38, 45, 93 and 106.
    static constexpr int32_t kCagedBalloon[6] = {103, 104, 105, 106, 1057, 108};
    const int32_t t = ToInt(type);
    return t == 2 + colour || t == 11 + colour || t == 35 + colour || t == 42 + colour || t == kCagedBalloon[colour] ||
           t == 90 + colour;
}

// The limits are tested from four colours upward and the first that holds wins. A level past the
// last limit gets -1, which CalculateBlockColorsByCount reads as all six colours.
int LevelDefaultColourCount(int level) {
    if (level <= Game_Config::FourColorBlockUntilLevel) return 4;
    if (level <= Game_Config::FiveColorBlockUntilLevel) return 5;
    if (level <= Game_Config::SixColorBlockUntilLevel) return 6;
    return -1;
}

// An empty list falls back to a draw from all the block colours, so Range is not asked for an
// empty range. The index stays valid because Range leaves out its upper bound.
ItemType PickFrom(const std::vector<ItemType>& colours) {
    if (colours.empty()) return BlockOfColour(BoardRandom::Range(0, kBlockColourCount));
    return colours[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(colours.size())))];
}

}  // namespace

// The order matters: the old board goes first, the file's pieces and goals then fix the colour
// lists, and only after that does the start fill draw from them. Pieces hear OnGridInited last,
// once ProcessItems has run. When the file's size is refused, the grid stays 0 x 0 and the fill
// and bubble steps find nothing to do.
ItemGrid::LevelInfo ItemGrid::LoadLevel(int level, const engine::codec::Json& data) {
    if (engine::GameObject* editor = editorBlocksContainer.get()) editor->SetActive(isEditMode);
    ClearBoard();
    LevelInfo info = LoadLevelFormJson(level, data);
    FillEmptyCells(true);

    // Counted after the start fill, so random blocks are included, and before ProcessItems can
    // change which pieces exist.
    itemInitCounts.clear();
    for (const auto& r : gridItems)
        if (const Item* i = r.get()) ++itemInitCounts[i->itemType];

    const auto bubbleGoal = std::find_if(goals.begin(), goals.end(),
                                         [](const Goal& g) { return g.itemType == ItemType::Bubble; });
    // Bubbles are added only when the goal asks for them and the level has neither a bubble nor a
    // fish. Their number is capped at a quarter of the board's area, holes included: a goal of 30
    // on a 9 x 9 board gives 81 / 4 = 20.
    if (bubbleGoal != goals.end() && !itemInitCounts.count(ItemType::Bubble) && !HasOnBoard(ItemType::Fish)) {
        const int n = std::max(0, std::min(bubbleGoal->count, gridWidth * gridHeight / 4));
        itemInitCounts[ItemType::Bubble] = n;
        for (int i = 0; i < n; ++i) CreateBubbleAtRandomPosition();
    }

    ProcessItems();
    const std::vector<engine::Ref<Item>> snapshot = gridItems;
    // The state is tested inside the loop because the OnGridInited of an earlier piece may have
    // suspended or removed a later one.
    for (const auto& r : snapshot)
        if (Item* i = r.get(); i && !i->isSuspended && !i->IsGone()) i->OnGridInited();
    return info;
}

void ItemGrid::ClearBoard() {
    // A board is loaded once per match; loading again starts from nothing. The old pieces go at
    // the end of the frame, after the cells they point to: they let go of them now.
    auto drop = [](Item* i) {
        i->ClearManagedCells();
        i->gameObject().Destroy();
    };
    // The first pass reaches pieces through the cells, the second those in gridItems that may hold
    // no cell. Both can meet the same piece, so dropping one must stay harmless when repeated.
    for (CellInfo& cell : cellsGrid)
        if (Item* i = cell.content()) drop(i);
    for (const auto& r : gridItems)
        if (Item* i = r.get()) drop(i);
    gridItems.clear();
    // Counting upward relies on Destroy leaving the child list unchanged during the loop. If
    // children left at once, every second border would be passed over.
    if (engine::GameObject* borders = bordersContainer.get())
        for (size_t i = 0; i < borders->childCount(); ++i) borders->child(i)->Destroy();
    cellsGrid.clear();
    gridWidth = gridHeight = 0;
    goals.clear();
    goalsHash.clear();
    reachedGoals.clear();
    itemInitCounts.clear();
    registerdItemsForUnlockBoard.clear();
    points.clear();
    moves = 0;
    // The unset state allows all six colours, so random draws work even if the next level is
    // refused.
    startColorCount = colorCount = -1;
    availableStartRandomBlockColors = availableRandomBlockColors = CalculateBlockColorsByCount(-1);
    tutorial = nullptr;
    somethingIsLockedInGrid = true;
}

// The cell (x, y) must lie on the board, since GetCell is dereferenced without a test. The four
// placeholder types have no template to give a size, so only their own cell is checked. A type
// without a template is logged and still goes on to CreateItem.
void ItemGrid::PlaceFromFile(ItemType type, int x, int y, int levelNum, const char* what) {
    std::string where = " ";
    where += ItemTypeName(type);
    where += " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    const bool placeholder = type == ItemType::RandomBlock || type == ItemType::RandomDiscoBall ||
                             type == ItemType::Pickable_BalloonColored || type == ItemType::Pickable_BoxColored;
    const ItemFactory* f = itemFactory.get();
    const ItemPrefab* prefab = f && !placeholder ? f->GetItemPrefab(type) : nullptr;
    if (!prefab && !placeholder) {
        LogLevel(levelNum, std::string(what) + where + " has no template");
    } else if (prefab && !GetCells(x, y, prefab->settings.width, prefab->settings.height)) {
        // A piece standing on no cell would never fall nor be hit: it is left out.
        LogLevel(levelNum, std::string(what) + where + " leaves the board or covers a hole and is skipped");
        return;
    } else if (!prefab && GetCell(x, y)->isHole()) {
        LogLevel(levelNum, std::string(what) + where + " leaves the board or covers a hole and is skipped");
        return;
    }
    CreateItem(type, static_cast<float>(x), static_cast<float>(y), true);
}

ItemGrid::LevelInfo ItemGrid::LoadLevelFormJson(int levelNum, const engine::codec::Json& data) {
    LevelInfo info = LevelInfo::FromJson(data, levelNum);

    // The product is taken in 64 bits because the sizes are not yet checked: 70000 x 70000 would
    // overflow an int. Returning here leaves every board member as ClearBoard set it.
    const int64_t area = static_cast<int64_t>(info.width) * static_cast<int64_t>(info.height);
    if (info.width <= 0 || info.height <= 0 || info.width > kMaxWidth || info.height > kMaxHeight ||
        static_cast<int64_t>(info.cells.size()) < area) {
        LogLevel(levelNum, "unusable size " + std::to_string(info.width) + " x " + std::to_string(info.height) + " with " +
                               std::to_string(info.cells.size()) + " cells; the board stays empty");
        return info;
    }

    // This comes before the points are worked out, because the star thresholds depend on the final
    // number of moves.
    if (BoardHooks::GetLevelMovesCountOverrideFromConfig)
        info.moves = BoardHooks::GetLevelMovesCountOverrideFromConfig(levelNum, info.moves);

    // Provisional lists: pieces the file places as random blocks or disco balls draw from these,
    // before the level's pieces and goals can force colours.
    startColorCount = info.startColorCount;
    colorCount = info.colorCount;
    availableStartRandomBlockColors = CalculateBlockColorsByCount(startColorCount);
    availableRandomBlockColors = CalculateBlockColorsByCount(colorCount);

    // With two points or fewer the thresholds are computed. Seeding with the level number gives a
    // level the same two draws on each load; the reseed afterwards keeps the piece draws from
    // repeating with them.
    if (info.points.size() <= 2) {
        BoardRandom::Seed(static_cast<uint32_t>(info.level));
        const int g = BoardRandom::Range(25, 40);
        const int h = BoardRandom::Range(55, 75);
        const auto p = StarThresholds::Compute(info.goals, info.moves, g, h);
        info.points.assign(p.begin(), p.end());
        BoardRandom::ReseedFromClock();
    }

    gridWidth = info.width;
    gridHeight = info.height;
    // Pieces point into this vector, so it gets its full size before the first piece is created
    // and must not be resized while any are alive.
    cellsGrid.assign(static_cast<size_t>(area), CellInfo{});
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) {
            CellInfo& cell = *GetCell(x, y);
            cell.x = x;
            cell.y = y;
            // Cells are stored column by column: with a height of 8, cell (2, 3) is at 2 * 8 + 3 =
            // 19. Only the value 1 gives Filled; 0 and the piece codes give Empty.
            cell.type = info.cells[static_cast<size_t>(x * gridHeight + y)] == 1 ? CellType::Filled : CellType::Empty;
        }

    // A second loop is needed because a wide or tall piece covers cells further right or up, whose
    // types must be known before its footprint is checked.
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) {
            const size_t index = static_cast<size_t>(x * gridHeight + y);
            const ItemType value = ToItemType(info.cells[index]);
            if (ToInt(value) > 1) PlaceFromFile(value, x, y, levelNum, "piece");
            // The extra list may be shorter than the board. An extra piece is created after the
            // main piece of the same cell.
            if (index < info.extraItems.size()) {
                const ItemType extra = ToItemType(info.extraItems[index]);
                if (ToInt(extra) > 1) PlaceFromFile(extra, x, y, levelNum, "extra piece");
            }
        }

    ItemFactory* factory = itemFactory.get();
    for (const LevelInfo::BorderInfo& b : info.borders) {
        engine::GameObject* piece = factory ? factory->CreateBorder(b.type, bordersContainer.get()) : nullptr;
        if (!piece) {
            LogLevel(levelNum, "no border template of type " + std::to_string(b.type));
            continue;
        }
        piece->transform().setPosition({b.x, b.y, 0});
        piece->transform().setLocalScale({b.width, b.height, 0});
        if (Border* border = piece->GetComponent<Border>()) border->SnapToGrid = false;
    }

    goals.clear();
    goalsHash.clear();
    for (const LevelInfo::GoalInfo& g : info.goals) {
        const ItemType type = ToItemType(g.type);
        // A repeated goal stays twice in goals, while goalsHash keeps the last count: 3 then 5
        // leaves 5 there.
        if (goalsHash.count(type)) LogLevel(levelNum, "goal " + ItemTypeName(type) + " is listed twice");
        goals.push_back({type, g.count});
        goalsHash[type] = g.count;
        if (goalItemContainer.AddGoal) goalItemContainer.AddGoal(type, g.count);
    }
    points = info.points;
    moves = info.moves;

    // The lists are built again now that gridItems and goals can force colours. A negative count,
    // which gave all six colours in the provisional lists, now takes the level's default.
    startColorCount = info.startColorCount;
    colorCount = info.colorCount;
    const int levelDefault = LevelDefaultColourCount(info.level);
    if (startColorCount < 0) startColorCount = levelDefault;
    if (colorCount < 0) colorCount = levelDefault;
    availableStartRandomBlockColors = CalculateBlockColorsByCount(startColorCount, levelDefault);
    availableRandomBlockColors = CalculateBlockColorsByCount(colorCount, levelDefault);
    tutorial = info.tutorial;
    return info;
}

// Forced colours come first and are kept even beyond the count. With a count of 4 and colours 1
// and 5 forced, the answer is 1, 5, 0, 2; with five forced, all five stay.
std::vector<ItemType> ItemGrid::CalculateBlockColorsByCount(int count, int fallbackCount) const {
    std::vector<ItemType> colours;
    if (count < 0) {
        for (int c = 0; c < kBlockColourCount; ++c) colours.push_back(BlockOfColour(c));
        return colours;
    }
    bool forced[kBlockColourCount] = {};
    for (int c = 0; c < kBlockColourCount; ++c) {
        for (const auto& r : gridItems)
            if (const Item* i = r.get(); i && ForcesColour(i->itemType, c)) forced[c] = true;
        for (const Goal& g : goals)
            if (ForcesColour(g.itemType, c)) forced[c] = true;
        if (forced[c]) colours.push_back(BlockOfColour(c));
    }
    for (int c = 0; c < kBlockColourCount && static_cast<int>(colours.size()) < count; ++c)
        if (!forced[c]) colours.push_back(BlockOfColour(c));
    // A count of 0 with nothing forced would leave random blocks nothing to draw from.
    if (colours.empty()) return CalculateBlockColorsByCount(fallbackCount < 0 ? -1 : fallbackCount, -1);
    return colours;
}

ItemGrid::ItemType ItemGrid::GetStartRandomBlock() {
    // In edit mode the start fill receives None in place of a colour.
    if (isEditMode) return ItemType::None;
    return PickFrom(availableStartRandomBlockColors);
}

ItemGrid::ItemType ItemGrid::GetRandomBlock() { return PickFrom(availableRandomBlockColors); }

// Blocks start at 2 and disco balls at 11 in the same colour order, so adding 9 keeps the colour:
// block 4 becomes disco ball 13.
ItemGrid::ItemType ItemGrid::GetRandomDiscoBall() { return ToItemType(ToInt(GetRandomBlock()) + 9); }

// Coloured balloons start at 35, hence 33: block 4 becomes balloon 37.
ItemGrid::ItemType ItemGrid::GetRandomBalloon() { return ToItemType(ToInt(GetRandomBlock()) + 33); }

// With fillDuplicate, occupied cells are not filtered here and CreateItem is called for them too,
// with createAnyWay false. Without it, cells where a piece's position lies are skipped.
void ItemGrid::FillEmptyCells(bool fillDuplicate) {
    std::set<int64_t> taken;
    if (!fillDuplicate)
        for (const auto& r : gridItems)
            if (const Item* i = r.get()) {
                const engine::Vec3 p = i->transform().position();
                // Column and row share one key, unique while x stays below 1000: (3, 7) becomes
                // 7003.
                taken.insert(static_cast<int64_t>(p.x) + 1000 * static_cast<int64_t>(p.y));
            }
    for (int x = 0; x < gridWidth; ++x) {
        // A static piece that fills space shelters every cell below it from the start fill.
        int shelterTop = -1;
        // Scanning from the top finds the highest such piece. One at row 5 keeps rows 0 to 5 out
        // of the fill, while -1 shelters nothing.
        for (int y = gridHeight - 1; y >= 0; --y)
            if (const Item* i = GetCell(x, y)->content(); i && i->isStaticObject && i->fillSpace) {
                shelterTop = y;
                break;
            }
        for (int y = 0; y < gridHeight; ++y) {
            if (!fillDuplicate && taken.count(x + 1000 * static_cast<int64_t>(y))) continue;
            if (GetCell(x, y)->isHole() || y <= shelterTop) continue;
            CreateItem(GetStartRandomBlock(), static_cast<float>(x), static_cast<float>(y), false);
        }
    }
}

void ItemGrid::CreateBubbleAtRandomPosition() {
    // Gathered anew on each call, so a run of calls from LoadLevel does not put two bubbles on the
    // same block.
    std::set<std::pair<int, int>> bubbles;
    for (const auto& r : gridItems)
        if (const Item* i = r.get(); i && i->itemType == ItemType::Bubble) bubbles.insert({i->x, i->y});
    std::vector<const CellInfo*> candidates;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            const CellInfo* cell = GetCell(x, y);
            if (const Item* i = cell->content(); i && i->isBlock() && !bubbles.count({x, y})) candidates.push_back(cell);
        }
    // When no block is free of a bubble, nothing is placed.
    if (candidates.empty()) return;
    const CellInfo* chosen = candidates[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(candidates.size())))];
    Item* bubble = CreateItem(ItemType::Bubble, static_cast<float>(chosen->x), static_cast<float>(chosen->y), true);
    // A bubble the board puts on a block plays its entrance; until that ends nothing pops it.
    if (auto* b = dynamic_cast<Item_Bubble*>(bubble)) b->PlayIntro();
}

}  // namespace Quorvel
