/*
 * Checks the dice shuffle started by ItemGrid::CreateDice: when it is refused, how blocks trade
 * cells, and what state the board is in while they fly and after they land. The tests load a small
 * level, call CreateDice, then read the board at once or run frames until it settles. The fixture
 * looks at the board in two ways, through the gridItems list and through the cells, since a block
 * can be in one and not the other. A level without a move shuffles itself on coming to rest, so
 * where the starting layout matters the dice is made before any frame runs.
 */
#include "game/board/Dice.h"

#include <map>
#include <set>

#include "BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

// Counts the processing passes it takes part in.
class PassCounter : public Item {
public:
    int passes = 0;
    void OnUpdate() override { ++passes; }
};

class DiceTest : public BoardTest {
protected:
    // Counts from the piece list rather than the cells, so a block that dropped out of the list is
    // missing here even if BlockCells still finds it in its cell.
    std::map<int, int> ColourCounts() const {
        std::map<int, int> counts;
        for (const auto& r : grid->gridItems)
            if (r->isBlock()) ++counts[ToInt(r->itemType)];
        return counts;
    }
    std::set<std::pair<int, int>> BlockCells() const {
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y)
                if (At(x, y) && At(x, y)->isBlock()) cells.insert({x, y});
        return cells;
    }
    // A pair is found from its left or lower block, so looking one cell right and one cell up is
    // enough. In the last column or row this asks TypeAt for a coordinate just past the board.
    bool AdjacentPairOf(ItemType type) const {
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y) {
                if (TypeAt(x, y) != ToInt(type)) continue;
                if (TypeAt(x + 1, y) == ToInt(type) || TypeAt(x, y + 1) == ToInt(type)) return true;
            }
        return false;
    }
    size_t DiceObjects() { return world->FindObjectsOfType<Dice>(true).size(); }
};

TEST_F(DiceTest, ShufflesBlocksOntoTheirOwnCellsAndMakesABluePair) {
    // Blue/red checker around a static box (1,1) and a hole (2,2).
    Load(LevelText(4, 3, {2, 3, 2, 3, ToInt(kStaticBox), 3, 2, 3, 1, 3, 2, 3}));
    // No two blocks of a colour touch yet, so the blue pair found after the shuffle cannot be left
    // over from the start.
    ASSERT_FALSE(grid->CheckIfHasAnyMove());
    const auto cells = BlockCells();
    const auto counts = ColourCounts();
    Item* box = At(1, 1);
    ASSERT_TRUE(grid->CreateDice(0, 0));
    EXPECT_FALSE(grid->IsBoardUnlocked()) << "blocks fly";
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_dice"});
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(AdjacentPairOf(ItemType::BlueBlock));
    // The same occupied cells and the same colour counts together mean that the ten blocks, four
    // blue and six red, only traded places.
    EXPECT_EQ(BlockCells(), cells);
    EXPECT_EQ(ColourCounts(), counts);
    EXPECT_EQ(At(1, 1), box);
    EXPECT_EQ(TypeAt(2, 2), -2);
    for (const auto& r : grid->gridItems)
        EXPECT_EQ(r->transform().position().xy(), (engine::Vec2{float(r->x), float(r->y)})) << "landed on its cell";
    ExpectConsistent();
    EXPECT_EQ(DiceObjects(), 0u);
}

TEST_F(DiceTest, TheFirstColourWithTwoBlocksMakesThePair) {
    // One blue, three reds apart, the rest yellow and single colours.
    Load(LevelText(3, 3, {2, 5, 3, 5, 3, 6, 3, 7, 4}));
    // Yellow also occurs twice, and its blocks at (0,1) and (1,0) come before red's in cell order.
    // Red is still expected, so the colours are tried by type number, 3 before 5, and not by
    // position.
    ASSERT_TRUE(grid->CreateDice(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(AdjacentPairOf(ItemType::RedBlock));
}

TEST_F(DiceTest, RefusesWithoutTwoBlocksOfAColourOrWhileABlockIsBusy) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> cells;
        bool lockOne;
    };
    // The first three boards lack two blocks of one colour. The last is a checker with five blues
    // that could be shuffled but for its lock, so one busy block is enough to refuse.
    const std::vector<Case> cases = {
        {"a single block", 1, 2, {2, ToInt(kStaticBox)}, false},
        {"no block", 1, 1, {ToInt(kStaticBox)}, false},
        {"no colour twice", 3, 2, {2, 5, 3, 6, 4, 7}, false},
        {"a locked block", 3, 3, {2, 3, 2, 3, 2, 3, 2, 3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(LevelText(c.width, c.height, c.cells));
        if (c.lockOne) At(0, 0)->Lock(nullptr);
        const auto cells = BlockCells();
        sounds.clear();
        EXPECT_FALSE(grid->CreateDice(0, 0));
        EXPECT_EQ(BlockCells(), cells);
        EXPECT_TRUE(sounds.empty());
        Frame();
        EXPECT_EQ(DiceObjects(), 0u);
        // The lock has to last through the frame above. This checker has no move, so an unlocked
        // board would start a shuffle of its own and the Dice count would no longer be zero.
        if (c.lockOne) At(0, 0)->Unlock(nullptr);
    }
}

TEST_F(DiceTest, ABlockWhoseNewCellIsItsOwnLandsAtOnce) {
    Load(LevelText(2, 1, {2, 2}));
    Item* left = At(0, 0);
    Item* right = At(1, 0);
    // Keep the block list and the cell order as they are: each block gets its own cell.
    BoardRandom::Script({1, 1});
    ASSERT_TRUE(grid->CreateDice(0, 0));
    // Read straight after CreateDice with no frame in between: a block that keeps its cell must
    // already be in place and hold no lock.
    EXPECT_EQ(At(0, 0), left);
    EXPECT_EQ(At(1, 0), right);
    EXPECT_EQ(left->lockCount, 0);
    EXPECT_EQ(right->lockCount, 0);
}

TEST_F(DiceTest, TheLastLandingAsksForAPass) {
    ItemSettings s;
    s.staticObject = true;
    StandIn<PassCounter>(ItemType::Pickable_Cherry, s);
    Load(LevelText(3, 3, {2, 3, 2, 3, ToInt(ItemType::Pickable_Cherry), 3, 2, 3, 2}));
    ASSERT_TRUE(Settle());
    auto* counter = dynamic_cast<PassCounter*>(At(1, 1));
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(grid->CreateDice(0, 0));
    // Taken after CreateDice, so passes from loading and settling do not count.
    const int before = counter->passes;
    while (!grid->IsBoardUnlocked()) {
        EXPECT_EQ(counter->passes, before) << "no pass while blocks fly";
        Frame();
    }
    // The loop stops in the first frame that leaves the board unlocked, so the pass must have run
    // within the frame of the last landing, not one later.
    EXPECT_EQ(counter->passes, before + 1);
    EXPECT_FALSE(grid->somethingIsLockedInGrid) << "the no-move check ran after that pass";
}

TEST_F(DiceTest, DuringAMergeItRefusesAndChangesNothing) {
    // Row 0 = B B B B B R, row 1 = G Y G Y G Y: the five blues merge for 0.45 s, out of the
    // board's list but still in their cells.
    Load(LevelText(6, 2, {2, 4, 2, 5, 2, 4, 2, 5, 2, 4, 3, 5}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 0));
    Frame();
    std::vector<std::pair<Item*, std::pair<int, int>>> before;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y)
            if (Item* i = At(x, y)) before.push_back({i, {i->x, i->y}});
    sounds.clear();
    // Three greens and three yellows lie outside the merge, so there are enough blocks for a pair
    // and the refusal comes from the merge alone.
    EXPECT_FALSE(grid->CreateDice(5, 1));
    EXPECT_TRUE(sounds.empty());
    // Both directions are compared: the cell still holds the piece, and the piece still names that
    // cell. A half-finished swap could break just one of them.
    for (const auto& [item, cell] : before) {
        EXPECT_EQ(At(cell.first, cell.second), item);
        EXPECT_EQ(std::make_pair(item->x, item->y), cell);
    }
    ASSERT_TRUE(Settle());
    ExpectConsistent();
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_NE(At(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(DiceObjects(), 0u);
}

TEST_F(DiceTest, ABlockThatCannotTakeItsNewCellGoesBackUnlocked) {
    // A block that left the list while keeping its cell, unlocked: the shuffle hands its cell on
    // and that move fails.
    Load(LevelText(3, 2, {2, 3, 2, 3, 3, 2}));
    ASSERT_TRUE(Settle());
    Item* stray = At(2, 1);
    grid->RemoveItem(stray);
    std::erase_if(grid->gridItems, [stray](const engine::Ref<Item>& r) { return r.get() == stray; });
    LogRecorder log;
    ASSERT_TRUE(grid->CreateDice(0, 0));
    EXPECT_GE(log.Warnings("Move Failed"), 1) << "the stray's cell was handed on";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(grid->IsBoardUnlocked());
    // The walk goes from the list to the cells only. The stray was taken off the list, so a walk
    // over the cells could meet a piece the list does not hold.
    for (const auto& r : grid->gridItems) {
        EXPECT_EQ(r->lockCount, 0);
        EXPECT_GE(r->x, 0) << "every block stands on the board";
        EXPECT_EQ(At(r->x, r->y), r.get());
    }
}

TEST_F(DiceTest, TwoTouchingCellsAreFoundInEitherOrder) {
    CellInfo a{CellType::Empty, {}, 0, 0}, b{CellType::Empty, {}, 5, 5}, c{CellType::Empty, {}, 0, 1};
    auto pair = Dice::FindTwoCellsNextToEachOther({&a, &b, &c});
    // The result points at the cells that were passed in, so they must outlive it. Here a and c
    // differ by one in y, while b is far from both.
    ASSERT_TRUE(pair);
    EXPECT_TRUE((pair->first == &a && pair->second == &c) || (pair->first == &c && pair->second == &a));
    EXPECT_FALSE(Dice::FindTwoCellsNextToEachOther({&a, &b}));
    CellInfo diagonal{CellType::Empty, {}, 1, 1};
    // Touching means sharing a side: (0,0) and (1,1) differ in both coordinates and do not count.
    EXPECT_FALSE(Dice::FindTwoCellsNextToEachOther({&a, &diagonal}));
}

}  // namespace
}  // namespace Quorvel::testing
