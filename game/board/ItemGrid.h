#pragma once
// The board: a rectangle of cells (board cells and holes) holding the level's pieces. It creates
// and removes pieces and counts goals, answers the cell queries the pieces use, raises the board
// events, and settles itself in a processing pass after each frame's updates: pieces fall, empty
// columns are refilled from above, and a board without a possible move is reshuffled or reported.
//
// Cell (x, y) has its centre at world (x, y) under the board; x counts columns from the left and
// y rows from the bottom. Events are synchronous: handlers run before the raising operation goes
// on. Every loop that calls piece code walks a snapshot, so pieces may come and go inside it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Task.h"
#include "game/board/BoardHooks.h"
#include "game/board/CellInfo.h"
#include "game/board/GameConfig.h"
#include "game/board/ItemType.h"
#include "game/board/LevelInfo.h"

namespace Quorvel {

class Item;
class ItemFactory;

class ItemGrid : public engine::Component {
public:
    using ItemType = Quorvel::ItemType;
    using CellType = Quorvel::CellType;
    using CellInfo = Quorvel::CellInfo;
    using LevelInfo = Quorvel::LevelInfo;

    struct Goal {
        ItemType itemType = ItemType::None;
        int count = 0;
    };

    // Level files larger than this are refused: the spawn row above the board (13) and the reach
    // of rockets and the anvil are fixed distances.
    static constexpr int kMaxWidth = 20;
    static constexpr int kMaxHeight = 13;
    // New pieces wait this many rows up before they fall in.
    static constexpr int kSpawnRow = 13;

    GameConfig gameConfig;
    std::vector<std::string> levels;  // one level text per level, read by the match controller
    std::vector<CellInfo> cellsGrid;  // column-major: x * gridHeight + y; empty before a level loads
    int gridWidth = 0, gridHeight = 0;
    std::vector<engine::Ref<Item>> gridItems;  // live pieces in creation order
    engine::Ref<engine::GameObject> itemsContainer;
    engine::Ref<engine::GameObject> bordersContainer;
    engine::Ref<ItemFactory> itemFactory;
    std::map<ItemType, int> itemInitCounts;
    std::vector<Goal> goals;
    std::map<ItemType, int> goalsHash;
    std::vector<int32_t> points;
    int moves = 0;
    int startColorCount = -1, colorCount = -1;
    std::vector<ItemType> availableStartRandomBlockColors;
    std::vector<ItemType> availableRandomBlockColors;
    std::map<ItemType, int> reachedGoals;
    GoalItemContainerHooks goalItemContainer;

    engine::Event<ItemType> onItemCreated;
    engine::Event<Item*> onItemRemoved;
    engine::Event<ItemType> onGoalItemCollected;
    engine::Event<> onNoPossibleMove;
    engine::Event<Item*, ItemType> onItemCollected;
    engine::Event<Item*> onItemSuspended;

    bool processingItems = false;
    std::vector<engine::Ref<Item>> registerdItemsForUnlockBoard;
    bool destroyed = false;
    bool somethingIsLockedInGrid = true;  // a pass ran since the last no-move check
    engine::codec::Json tutorial;
    bool isEditMode = false;
    engine::Ref<engine::GameObject> editorBlocksContainer;

    // ---- loading (ItemGridLoading.cpp) ----
    LevelInfo LoadLevel(int level, const engine::codec::Json& data);
    ItemType GetStartRandomBlock();
    ItemType GetRandomBlock();
    ItemType GetRandomDiscoBall();
    ItemType GetRandomBalloon();
    void FillEmptyCells(bool fillDuplicate);
    void CreateBubbleAtRandomPosition();
    // The block colours for a count: all six for a negative count, else the colours the board or
    // the goals force, topped up in colour order. An empty answer is replaced by `fallbackCount`'s.
    std::vector<ItemType> CalculateBlockColorsByCount(int count, int fallbackCount = -1) const;

    // ---- cells, pieces and goals (ItemGrid.cpp) ----
    CellInfo* GetCell(int x, int y);
    const CellInfo* GetCell(int x, int y) const;
    // The footprint's cells, column by column, each bottom to top; none when it leaves the board
    // or covers a hole.
    std::optional<std::vector<CellInfo*>> GetCells(int x, int y, int width, int height);
    // As GetCells, and none when a cell holds a piece other than itemToIgnore, except that with
    // returnSuspendedButAlive a suspended piece still kept alive gives up its cells.
    std::optional<std::vector<CellInfo*>> GetCellsIfEmpty(int x, int y, int width, int height, Item* itemToIgnore,
                                                          bool returnSuspendedButAlive);
    std::vector<Item*> GetItemsOfType(ItemType type) const;

    Item* CreateItem(ItemType type, float x, float y, bool createAnyWay);
    void RemoveItem(Item* item);
    void AddGoal(ItemType type, int count);
    void AddRechedGoal(ItemType type);
    bool IsGoalCompleted(ItemType itemType, int& needCount) const;
    bool AreGoalsCompleted() const;
    void OnItemCollected(Item* item, ItemType collectedBy);
    void OnItemSuspended(Item* item);
    void OnPlayerPlayed();
    bool CreateDice(int x, int y);
    // Booster effects under the piece container: true when the booster acted (the tool uses one
    // up); false when nothing happened, and the effect object is gone.
    bool CreateHammer(int x, int y, engine::Vec3 hammerStartPosition);
    bool CreateAnvil(int x, int y);
    bool CreateBoxingGlove(int x, int y, float startPosition);

    // ---- the processing pass (ItemGridProcessing.cpp) ----
    void ProcessItems();
    void OnItemMoved(Item* item);
    // Falls and refills until nothing more happens; true when anything moved or was created. It
    // completes before it returns.
    engine::Task<bool> RepositionItems();
    bool FillEmptySpaces();
    bool CreateRandomNewItemForColumn(int x, int y);
    ItemType GetNewItemTypeForCreation();
    static ItemType GetCageTypeOf(ItemType type) { return CageOf(type); }
    bool IsBoardUnlocked() const;
    void RegisterItemForUnlockBoard(Item* item);
    bool HasAnyWaitingItemForUnlockBoard() const { return !registerdItemsForUnlockBoard.empty(); }
    bool CheckIfHasAnyMove() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class Item;
    // ItemGridProcessing.cpp
    bool Settle();
    bool FallOnce();
    int CountOnBoard(ItemType type) const;
    bool HasOnBoard(ItemType type) const;
    // ItemGridLoading.cpp
    LevelInfo LoadLevelFormJson(int levelNum, const engine::codec::Json& data);
    void ClearBoard();
    void PlaceFromFile(ItemType type, int x, int y, int levelNum, const char* what);
    // ItemGrid.cpp
    bool FootprintCells(int x, int y, int width, int height, std::vector<CellInfo*>& out);

    // The group search (ItemGrid.cpp): a fresh mark, then the walk from `start` that adds every
    // piece of `type` it reaches, depth first in the order up, down, left, right from each
    // member's anchor cell. Returns how many joined.
    uint32_t NextGroupMark();
    int JoinSameType(Item* start, ItemType type, uint32_t mark, std::vector<Item*>& set);
    void LayOutGroupMarks();

    // One member on the walk's stack: its cell in the ringed marks and on the board, and the next
    // direction to look in.
    struct GroupStep {
        int32_t marked = 0, cell = 0;
        int next = 0;
    };

    uint32_t fallVisit_ = 0;
    uint32_t groupMark_ = 0;
    // The search that last looked at each cell, on the board with a ring of one cell round it
    // that always reads as looked at, so the walk needs no edge tests.
    std::vector<uint32_t> groupMarks_;
    int groupMarksWidth_ = -1, groupMarksHeight_ = -1;
    std::vector<GroupStep> groupStack_;  // the members the walk left to go deeper: room for every cell
};

}  // namespace Quorvel
