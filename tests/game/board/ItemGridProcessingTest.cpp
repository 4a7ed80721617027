#include "game/board/ItemGrid.h"

#include "BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

class ProcessingTest : public BoardTest {
protected:
    // Where each created piece stood when it was made (its row above the board).
    void RecordSpawns() {
        grid->onItemCreated.Connect(grid, [this](ItemType) {
            const Item* made = grid->gridItems.back().get();
            spawns.push_back({made->x, made->y});
        });
    }
    std::vector<std::pair<int, int>> spawns;
};

TEST_F(ProcessingTest, PiecesFallThroughHolesAndNewOnesDropFromAboveTheBoard) {
    // G O / R P / # Y / B B (top row first).
    Load(LevelText(2, 4, {2, 1, 3, 4, 2, 5, 6, 7}));
    ASSERT_TRUE(Settle());
    RecordSpawns();
    ASSERT_TRUE(Tap(0, 0));
    Frame();  // falling pieces take their cells in the pass (the board may reshuffle once at rest)
    EXPECT_EQ(TypeAt(0, 0), 3) << "red fell through the hole";
    EXPECT_EQ(TypeAt(0, 1), -2);
    EXPECT_EQ(TypeAt(0, 2), 4);
    EXPECT_EQ(Column(1).size(), 4u);
    EXPECT_EQ(TypeAt(1, 0), 5);
    EXPECT_EQ(TypeAt(1, 1), 6);
    EXPECT_EQ(TypeAt(1, 2), 7);
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 3))));
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(1, 3))));
    EXPECT_EQ(spawns, (std::vector<std::pair<int, int>>{{0, 13}, {1, 13}}));
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(ProcessingTest, NothingFallsPastAStaticPieceAndTheCellBelowItStaysEmpty) {
    // R Y / I G / B B (top row first).
    Load(LevelText(2, 3, {2, ToInt(kStaticBox), 3, 2, 4, 5}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 0));
    Frame();
    EXPECT_EQ(Column(0), (std::vector<int>{-1, ToInt(kStaticBox), 3}));
    EXPECT_EQ(TypeAt(1, 0), 4);
    EXPECT_EQ(TypeAt(1, 1), 5);
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(1, 2))));
    ASSERT_TRUE(Settle());
    Step(500);
    EXPECT_EQ(TypeAt(0, 0), -1) << "for good";

    Load(LevelText(1, 3, {0, ToInt(kStaticBox), 2}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Column(0), (std::vector<int>{-1, ToInt(kStaticBox), 2})) << "not filled at load, never refilled";
}

TEST_F(ProcessingTest, ABlockAboveAFallingBlockLandsOnItInTheSamePass) {
    Load(LevelText(1, 4, {3, 2, 4, 5}));
    ASSERT_TRUE(Settle());
    At(0, 0)->Suspend();
    Frame();
    EXPECT_EQ(Column(0)[0], 2);
    EXPECT_EQ(Column(0)[1], 4);
    EXPECT_EQ(Column(0)[2], 5);
    EXPECT_TRUE(At(0, 1)->IsMoving());
}

TEST_F(ProcessingTest, AColumnEmptiedFromRowTwoIsRefilledFromRowThirteenUp) {
    Load(LevelText(1, 9, {2, 3, 4, 5, 6, 7, 2, 3, 4}));
    ASSERT_TRUE(Settle());
    RecordSpawns();
    for (int y = 2; y < 9; ++y) At(0, y)->Suspend();
    Frame();
    std::vector<std::pair<int, int>> expected;
    for (int k = 0; k < 7; ++k) expected.push_back({0, 13 + k});
    EXPECT_EQ(spawns, expected);
    for (int y = 2; y < 9; ++y) {
        ASSERT_NE(At(0, y), nullptr);
        EXPECT_FLOAT_EQ(At(0, y)->content()->position().y, 13.0f + (y - 2)) << "row " << y << " starts above";
    }
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(ProcessingTest, APieceTooLargeForItsCellDoesNotWaitAboveTheBoard) {
    ItemSettings big;
    big.width = big.height = 2;
    StandIn(ItemType::PickableOnGround_BigBear, big);
    Load(LevelText(1, 3, {2, 3, 4}, R"("goals":[{"type":72,"count":3}])"));
    ASSERT_TRUE(Settle());
    At(0, 2)->Suspend();
    BoardRandom::Script({1});  // the ¼ draw chooses the big bear
    Frame();
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 2))));
    EXPECT_TRUE(grid->GetItemsOfType(ItemType::PickableOnGround_BigBear).empty());
    EXPECT_EQ(Reached(ItemType::PickableOnGround_BigBear), 0) << "the stranded piece counts for nothing";
}

TEST_F(ProcessingTest, GoalOddsFollowTheirRules) {
    // A red goal of 20 on boards of blocks; "free" counts the cells of every column but the last.
    struct Case {
        const char* name;
        int width;
        std::vector<int> cells;  // three rows
        int suspendReds;         // taken off after loading: c below init
        bool addRed;             // one red made after loading: c above init
        std::vector<int> script;
        int expected;
    };
    // Colour lists put the forced colours first: red (the goal), then the board's, then the rest.
    const std::vector<Case> cases = {
        {"A: c >= 2 init / 3, the quarter draw hits", 3, {3, 3, 3, 4, 4, 4, 5, 5, 5}, 0, false, {1}, 3},
        // c = init = 6, quarter draw misses; B needs c <= free / 2 = 3: no; a random block (index 2: blue).
        {"A: the quarter draw misses, B does not apply", 3, {3, 3, 3, 3, 3, 3, 5, 5, 5}, 0, false, {0, 2}, 2},
        // c = 3 < 2 x 6 / 3: chosen when r (1..6) <= 6 - 3.
        {"A: proportional, r = 3 chooses", 3, {3, 3, 3, 3, 3, 3, 5, 5, 5}, 3, false, {3}, 3},
        // r = 4 misses; B: free = 6, c = 3 <= 3 and >= 6 / 4: the quarter draw hits.
        {"A misses, B quarter hits", 3, {3, 3, 3, 3, 3, 3, 5, 5, 5}, 3, false, {4, 1}, 3},
        // init 0 < c = 1: no A; free = 9, c < 9 / 4: chosen when r (1..9) <= 8.
        {"B: proportional, r = 8 chooses", 4, {4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5}, 0, true, {8}, 3},
        {"B: proportional, r = 9 misses", 4, {4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5}, 0, true, {9, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(LevelText(c.width, 3, c.cells, R"("goals":[{"type":3,"count":20}],"colorCount":6)"));
        for (int i = 0, done = 0; i < c.width * 3 && done < c.suspendReds; ++i)
            if (Item* p = At(i / 3, i % 3); p && p->itemType == ItemType::RedBlock) {
                p->Suspend();
                ++done;
            }
        if (c.addRed) grid->CreateItem(ItemType::RedBlock, static_cast<float>(c.width - 1), 2, true);
        BoardRandom::Script(c.script);
        EXPECT_EQ(ToInt(grid->GetNewItemTypeForCreation()), c.expected);
        EXPECT_EQ(BoardRandom::scriptedLeft(), 0u) << "every scripted draw was used";
        BoardRandom::ClearScript();
    }
}

TEST_F(ProcessingTest, GoalOddsSkipProducedAndSufficientGoals) {
    StandIn(ItemType::BalloonThrower);
    StandIn(ItemType::Fish);
    StandIn(ItemType::Pickable_Balloon);
    StandIn(ItemType::Pickable_3StepBox);
    StandIn(ItemType::Cage_Balloon);
    struct Case {
        int goal;
        std::vector<int> cells;
        bool candidate;
    };
    // One goal each; a script of 1s picks the goal whenever it is considered (c = 0 <= init).
    const std::vector<Case> cases = {
        {50, {2, 3, 4, 5}, false},          {60, {2, 3, 4, 5}, false},  {84, {2, 3, 4, 5}, false},
        {86, {2, 3, 4, 5}, false},          {88, {2, 3, 4, 5}, false},  {34, {2, 96, 4, 5}, false},
        {34, {2, 3, 4, 5}, true},           {33, {2, 81, 4, 5}, false}, {33, {2, 3, 4, 5}, true},
        {34, {34, 34, 34, 5}, false},  // three on the board already cover a goal of 3
        {34, {100, 34, 100, 5}, false},  // caged balloons count for the balloon goal
        {41, {48, 48, 48, 5}, false},    // step boxes count for the box goal
        // Combos go off as they appear; only merges make them.
        {17, {2, 3, 4, 5}, false},       {20, {2, 3, 4, 5}, false},  {27, {2, 3, 4, 5}, false},
        {32, {2, 3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goal) + " on " + std::to_string(c.cells[1]));
        Load(LevelText(2, 2, c.cells, "\"goals\":[{\"type\":" + std::to_string(c.goal) + ",\"count\":3}]"));
        BoardRandom::Script({1, 1, 1});
        const ItemType drawn = grid->GetNewItemTypeForCreation();
        EXPECT_EQ(ToInt(drawn) == c.goal, c.candidate) << "drew " << ToInt(drawn);
        BoardRandom::ClearScript();
    }
}

// A placed rocket-bomb combo clears three rows and columns as the level starts; with a goal of
// double rockets the refill used to bring them in, each one set itself off and emptied cells for
// the next, and the board played on its own for good.
TEST_F(ProcessingTest, ABoardWithAComboGoalComesToRestWithoutTheRefillMakingCombos) {
    UseRealTemplates();
    for (const int goal : {17, 20}) {
        SCOPED_TRACE("goal " + std::to_string(goal));
        events.clear();
        std::vector<int> cells(81, 0);
        cells[4 * 9 + 4] = 20;
        Load(LevelText(9, 9, cells, "\"goals\":[{\"type\":" + std::to_string(goal) + ",\"count\":1000}]"));
        ASSERT_TRUE(Settle(30000));
        EXPECT_EQ(Count("created:20"), 1) << "only the placed combo";
        EXPECT_EQ(Count("created:17"), 0);
        const auto made = std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("created:", 0) == 0; });
        EXPECT_LE(made, 81 + 5 * 9) << "the start fill, then one clearing of three rows and columns refilled";
    }
}

TEST_F(ProcessingTest, FreeCellsLeaveOutTheRightmostColumnAndBlockGoalsAreNeverSkipped) {
    // Two columns of greens and one red made later: c = 1 > init = 0. Free cells (left column
    // only) are 4, so B takes its quarter draw (0: miss) and a random block follows (index 5:
    // orange); counting both columns (8) would have drawn r and chosen red instead.
    Load(LevelText(2, 4, {4, 4, 4, 4, 4, 4, 4, 4}, R"("goals":[{"type":3,"count":20}],"colorCount":6)"));
    grid->CreateItem(ItemType::RedBlock, 0, 0, true);
    BoardRandom::Script({0, 5});
    EXPECT_EQ(grid->GetNewItemTypeForCreation(), ItemType::OrangeBlock);

    // One column: free = 0. A reached block goal is still a candidate.
    Load(LevelText(1, 3, {3, 3, 3}, R"("goals":[{"type":3,"count":1}])"));
    for (int y = 0; y < 3; ++y) At(0, y)->Suspend();
    grid->itemInitCounts.clear();
    // c = 0 = init: A's quarter draw misses (0); B: c <= 0 / 2 and c >= 0 / 4: quarter draw hits.
    BoardRandom::Script({0, 1});
    EXPECT_EQ(grid->GetNewItemTypeForCreation(), ItemType::RedBlock);
}

TEST_F(ProcessingTest, AnyColouredBoxDrawnBecomesABoxOfTheLevelsColoursAndUnknownGoalsGiveBlocks) {
    for (int t = 42; t <= 47; ++t) StandIn(ToItemType(t));
    Load(LevelText(2, 2, {2, 3, 2, 3}, R"("goals":[{"type":58,"count":9}],"colorCount":2)"));
    ASSERT_TRUE(Settle());
    At(0, 1)->Suspend();
    BoardRandom::Script({1});
    Frame();
    const int made = TypeAt(0, 1);
    EXPECT_TRUE(made == 42 || made == 43) << made;

    LogRecorder log;
    Load(LevelText(2, 2, {2, 3, 2, 3}, R"("goals":[{"type":107,"count":9}])"));
    ASSERT_TRUE(Settle());
    At(0, 1)->Suspend();
    BoardRandom::Script({1});
    Frame();
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 1))));
    EXPECT_GE(log.Warnings("Type not found : 107"), 1);
}

TEST_F(ProcessingTest, ABoardWithoutAMoveIsShuffledOnceItIsAtRest) {
    // Checker of blue and red: no move, two blues available for the pair.
    Load(LevelText(3, 3, {2, 3, 2, 3, 2, 3, 2, 3, 2}));
    EXPECT_FALSE(grid->CheckIfHasAnyMove());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(grid->CheckIfHasAnyMove());
    EXPECT_EQ(Count("nomove"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "booster_dice"), 1);
}

TEST_F(ProcessingTest, ABoardThatCannotBeShuffledReportsNoMoveOnce) {
    Load(LevelText(3, 2, {2, 5, 3, 6, 4, 7}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("nomove"), 1);
    Step(500);
    EXPECT_EQ(Count("nomove"), 1) << "not again without a new pass";
    grid->ProcessItems();
    Frame();
    EXPECT_EQ(Count("nomove"), 2);
}

TEST_F(ProcessingTest, ASpecialIsAlwaysAMove) {
    Load(LevelText(3, 1, {2, 8, 3}));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(grid->CheckIfHasAnyMove());
    EXPECT_EQ(Count("nomove"), 0);
    EXPECT_TRUE(sounds.empty()) << "no shuffle";
}

TEST_F(ProcessingTest, TheNoMoveCheckWaitsForTheBoardToComeToRest) {
    Load(LevelText(3, 2, {2, 5, 3, 6, 4, 7}));
    At(0, 0)->Lock(nullptr);
    Step(300);
    EXPECT_EQ(Count("nomove"), 0) << "locked: the check stays armed";
    At(0, 0)->Unlock(nullptr);
    Frame();
    EXPECT_EQ(Count("nomove"), 1) << "runs once the board is unlocked, without a new pass";
}

// Registers for the unlock after each move and counts how often it is served.
class WaitingPiece : public Item {
public:
    int served = 0;
    void OnPlayerPlayed() override { RegisterForUnlockedBoard(); }
    void OnBoardUnlocked() override { ++served; }
};

TEST_F(ProcessingTest, PiecesWaitingForTheUnlockAreServedInTheFirstLateUpdateAtRest) {
    ItemSettings s;
    s.staticObject = true;
    StandIn<WaitingPiece>(ItemType::Pickable_Lock, s);
    Load(LevelText(3, 2, {ToInt(ItemType::Pickable_Lock), 2, 2, 3, 4, 5}));
    ASSERT_TRUE(Settle());
    auto* waiting = dynamic_cast<WaitingPiece*>(At(0, 0));
    ASSERT_NE(waiting, nullptr);

    grid->OnPlayerPlayed();
    EXPECT_EQ(waiting->served, 1) << "an unlocked board serves at once";

    At(1, 0)->Lock(nullptr);
    grid->OnPlayerPlayed();
    EXPECT_EQ(waiting->served, 1);
    EXPECT_TRUE(grid->HasAnyWaitingItemForUnlockBoard());
    Step(200);
    EXPECT_EQ(waiting->served, 1);
    At(1, 0)->Unlock(nullptr);
    Frame();
    EXPECT_EQ(waiting->served, 2);
    EXPECT_FALSE(grid->HasAnyWaitingItemForUnlockBoard());

    At(1, 0)->Lock(nullptr);
    grid->OnPlayerPlayed();
    waiting->Suspend();
    EXPECT_FALSE(grid->HasAnyWaitingItemForUnlockBoard()) << "a removed piece leaves the registry";
}

// When served, takes the other waiting piece of its kind off the board, as a spreading jelly
// can take a neighbour that was itself waiting.
class RivalPiece : public Item {
public:
    static inline int served = 0;
    void OnPlayerPlayed() override { RegisterForUnlockedBoard(); }
    void OnBoardUnlocked() override {
        ++served;
        for (const auto& r : grid->gridItems)
            if (Item* i = r.get(); i && i != this && i->itemType == itemType) {
                i->Suspend();
                return;
            }
    }
};

TEST_F(ProcessingTest, AWaitingPieceTakenOffByAnEarlierOneIsNotServed) {
    RivalPiece::served = 0;
    ItemSettings s;
    s.staticObject = true;
    StandIn<RivalPiece>(ItemType::Pickable_Lock, s);
    const int lock = ToInt(ItemType::Pickable_Lock);
    Load(LevelText(3, 2, {lock, 2, 2, 3, lock, 5}));
    ASSERT_TRUE(Settle());
    At(1, 0)->Lock(nullptr);
    grid->OnPlayerPlayed();
    ASSERT_TRUE(grid->HasAnyWaitingItemForUnlockBoard());
    At(1, 0)->Unlock(nullptr);
    Frame();
    EXPECT_EQ(RivalPiece::served, 1);
    EXPECT_EQ(grid->GetItemsOfType(ItemType::Pickable_Lock).size(), 1u);
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

// Spreads like a jelly when the board comes to rest after a move: a block beside it is taken
// off and a new copy of itself created in its cell, both during the walk over the board's pieces.
class SpreadingPiece : public Item {
public:
    static inline int spreads = 0;
    void OnPlayerPlayed() override { RegisterForUnlockedBoard(); }
    void OnBoardUnlocked() override {
        ItemGrid* g = grid.get();
        if (spreads > 0) return;
        for (const auto& r : g->gridItems)
            if (Item* i = r.get(); i && i->isBlock() && i->x == x + 1 && i->y == y) {
                const int bx = i->x, by = i->y;
                i->Suspend();
                g->CreateItem(itemType, static_cast<float>(bx), static_cast<float>(by), true);
                ++spreads;
                return;
            }
    }
};

TEST_F(ProcessingTest, PiecesMayComeAndGoWhileEveryPieceHearsTheMove) {
    SpreadingPiece::spreads = 0;
    ItemSettings s;
    s.staticObject = true;
    StandIn<SpreadingPiece>(ItemType::Pickable_Jelly, s);
    Load(LevelText(3, 2, {ToInt(ItemType::Pickable_Jelly), 2, 4, 5, 3, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(SpreadingPiece::spreads, 1);
    EXPECT_EQ(TypeAt(1, 0), ToInt(ItemType::Pickable_Jelly));
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

// Counts the processing passes it takes part in.
class PassCounter : public Item {
public:
    int passes = 0;
    void OnUpdate() override { ++passes; }
};

TEST_F(ProcessingTest, ASettledIdleBoardRunsNoPass) {
    ItemSettings s;
    s.staticObject = true;
    StandIn<PassCounter>(ItemType::Pickable_Cherry, s);
    // B R C / B R G (top row first): a counter piece that no fall moves.
    Load(LevelText(3, 2, {2, 2, 3, 3, ToInt(ItemType::Pickable_Cherry), 4}));
    ASSERT_TRUE(Settle());
    auto* counter = dynamic_cast<PassCounter*>(At(2, 0));
    ASSERT_NE(counter, nullptr);
    const int atRest = counter->passes;
    Step(1000);
    EXPECT_EQ(counter->passes, atRest) << "no pass on a board at rest";
    auto again = grid->RepositionItems();
    EXPECT_TRUE(again.isCompleted());
    EXPECT_FALSE(again.result()) << "nothing to move or create";

    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_GT(counter->passes, atRest) << "a move runs passes, and the counter sees them";
    const int afterMove = counter->passes;
    Step(1000);
    EXPECT_EQ(counter->passes, afterMove) << "and they stop once the board is at rest";
}

}  // namespace
}  // namespace Quorvel::testing
