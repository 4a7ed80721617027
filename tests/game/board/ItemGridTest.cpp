#include "game/board/ItemGrid.h"

#include "BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

class ItemGridTest : public BoardTest {
protected:
    ItemGridTest() {
        for (int t : {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 55, 56, 59, 61}) StandIn(ToItemType(t));
    }
    // A 3 x 1 board with a piece of `type` in the middle and the given goals.
    void LoadWith(ItemType type, const std::string& goals) {
        Load(LevelText(3, 1, {2, ToInt(type), 3}, "\"goals\":" + goals));
        // Cleared after Load, so that a test comparing a whole list sees only what its own actions
        // recorded.
        events.clear();
        panel.clear();
    }
};

TEST_F(ItemGridTest, RemovedPiecesCountUnderTheirGoalKey) {
    struct Case {
        int piece;
        std::string goals;
        int key;
        int counted;
    };
    // A piece counts under one key, which need not be its own type: 43 counts for a goal on 58 but
    // not for one on 43. Likewise 36 and 40 count under 57, 48 and 59 under 41, and 61 under 55,
    // while 41 and 3 count under themselves.
    const std::vector<Case> cases = {
        {43, R"([{"type":58,"count":5}])", 58, 1}, {43, R"([{"type":43,"count":5}])", 43, 0},
        {43, R"([{"type":41,"count":5}])", 41, 0}, {36, R"([{"type":57,"count":5}])", 57, 1},
        {40, R"([{"type":57,"count":5}])", 57, 1}, {48, R"([{"type":41,"count":5}])", 41, 1},
        {59, R"([{"type":41,"count":5}])", 41, 1}, {61, R"([{"type":55,"count":5}])", 55, 1},
        {41, R"([{"type":41,"count":5}])", 41, 1}, {3, R"([{"type":3,"count":5}])", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.piece) + " with goals " + c.goals);
        LoadWith(ToItemType(c.piece), c.goals);
        At(1, 0)->Suspend();
        EXPECT_EQ(Reached(ToItemType(c.key)), c.counted);
        EXPECT_EQ(Count("goal:" + std::to_string(c.key)), c.counted);
        // The removal is reported once even in the rows where no goal counts it.
        EXPECT_EQ(Count("removed:" + std::to_string(c.piece)), 1);
    }
}

TEST_F(ItemGridTest, OneRemovalRequestsAPassAndReportsTheGoalBeforeTheRemoval) {
    LoadWith(ItemType::Pickable_BlueBox, R"([{"type":58,"count":2}])");
    ASSERT_TRUE(Settle());
    events.clear();
    // The board has to be at rest first, otherwise the flag being set after Suspend would prove
    // nothing.
    ASSERT_FALSE(grid->processingItems);
    At(1, 0)->Suspend();
    EXPECT_TRUE(grid->processingItems);
    // Guards the two index reads below; further events may follow these two.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "goal:58");
    EXPECT_EQ(events[1], "removed:42");
    EXPECT_EQ(panel, std::vector<std::string>{"SetReachedGoal:58=1"}) << "a stand-in flies no goal icon";
    // A block flies its goal icon from the piece.
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":2}])");
    At(1, 0)->Suspend();
    EXPECT_EQ(panel, std::vector<std::string>{"AddReachedGoal:3"});
}

TEST_F(ItemGridTest, NothingCountsForAPieceNotCollectableOrInEditMode) {
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":2}])");
    At(1, 0)->isCollectable = false;
    At(1, 0)->Suspend();
    EXPECT_EQ(Reached(ItemType::RedBlock), 0);
    EXPECT_EQ(Count("removed:3"), 1) << "still reported";
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":2}])");
    grid->isEditMode = true;
    At(1, 0)->Suspend();
    EXPECT_EQ(Reached(ItemType::RedBlock), 0);
    // Starting at -1 shows that the call writes the value: in edit mode it gives 0 together with
    // false, although the goal asks for 2.
    int need = -1;
    EXPECT_FALSE(grid->IsGoalCompleted(ItemType::RedBlock, need));
    EXPECT_EQ(need, 0);
    EXPECT_FALSE(grid->AreGoalsCompleted());
}

TEST_F(ItemGridTest, GoalCompletionAnswers) {
    Load(LevelText(2, 1, {2, 3}));
    EXPECT_TRUE(grid->AreGoalsCompleted()) << "a level without goals";
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":2},{"type":2,"count":1}])");
    int need = -1;
    EXPECT_FALSE(grid->IsGoalCompleted(ItemType::RedBlock, need));
    EXPECT_EQ(need, 2);
    EXPECT_FALSE(grid->IsGoalCompleted(ItemType::GreenBlock, need));
    // A need of 0 therefore does not mean completed; the return value has to be checked as well.
    EXPECT_EQ(need, 0) << "no such goal";
    At(1, 0)->Suspend();
    // The first Suspend emptied (1, 0), so a second red piece can be made there without
    // createAnyWay. Its removal brings red to 2 of 2, leaving the goal on type 2 open until the
    // piece at (0, 0) goes.
    grid->CreateItem(ItemType::RedBlock, 1, 0, false)->Suspend();
    EXPECT_TRUE(grid->IsGoalCompleted(ItemType::RedBlock, need));
    EXPECT_FALSE(grid->AreGoalsCompleted());
    At(0, 0)->Suspend();
    EXPECT_TRUE(grid->AreGoalsCompleted());
}

TEST_F(ItemGridTest, PlaceholdersResolveToTheLevelsColours) {
    Load(LevelText(3, 1, {2, 2, 2}, "\"colorCount\":2,\"startColorCount\":2"));
    ASSERT_EQ(grid->availableRandomBlockColors, (std::vector<ItemType>{ItemType::BlueBlock, ItemType::RedBlock}));
    std::set<int> blocks, discos, balloons, boxes;
    // Repeated draws let both colours turn up. Row 13 is outside this one-row board, so the new
    // pieces do not compete with its blocks for a cell.
    for (int i = 0; i < 40; ++i) {
        blocks.insert(ToInt(grid->CreateItem(ItemType::RandomBlock, 0, 13, true)->itemType));
        discos.insert(ToInt(grid->CreateItem(ItemType::RandomDiscoBall, 0, 13, true)->itemType));
        balloons.insert(ToInt(grid->CreateItem(ItemType::Pickable_BalloonColored, 0, 13, true)->itemType));
        boxes.insert(ToInt(grid->CreateItem(ItemType::Pickable_BoxColored, 0, 13, true)->itemType));
    }
    EXPECT_EQ(blocks, (std::set<int>{2, 3}));
    // Each family keeps the blue, red pairing: blocks 2 and 3 correspond to balls 11 and 12,
    // balloons 35 and 36, boxes 42 and 43.
    EXPECT_EQ(discos, (std::set<int>{11, 12}));
    EXPECT_EQ(balloons, (std::set<int>{35, 36}));
    EXPECT_EQ(boxes, (std::set<int>{42, 43})) << "any coloured box becomes one of the level's colours";
    EXPECT_EQ(Count("created:58"), 0);
}

TEST_F(ItemGridTest, CreatingAnywayOntoAnOccupiedCellReplacesTheOccupant) {
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":5}])");
    Item* red = At(1, 0);
    Item* made = grid->CreateItem(ItemType::GreenBlock, 1, 0, true);
    EXPECT_TRUE(red->isSuspended);
    EXPECT_EQ(Reached(ItemType::RedBlock), 1) << "the occupant counts as removed";
    EXPECT_EQ(At(1, 0), made);
    EXPECT_EQ(grid->CreateItem(ItemType::GreenBlock, 1, 0, false), nullptr) << "not without createAnyWay";
}

TEST_F(ItemGridTest, AnOverlayStandsOverTheBlockWithoutTakingTheCell) {
    LoadWith(ItemType::RedBlock, "[]");
    Item* red = At(1, 0);
    Item* overlay = grid->CreateItem(kOverlay, 1, 0, true);
    ASSERT_NE(overlay, nullptr);
    // Even with createAnyWay set, the occupant stays, unlike an ordinary piece, which would be
    // suspended and counted.
    EXPECT_EQ(At(1, 0), red);
    EXPECT_FALSE(red->isSuspended);
    EXPECT_EQ(overlay->x, 1);
    EXPECT_EQ(grid->GetItemsOfType(kOverlay).size(), 1u);
}

TEST_F(ItemGridTest, AddGoalOnlyRaisesAGoalTheLevelHas) {
    LoadWith(ItemType::RedBlock, R"([{"type":56,"count":3}])");
    grid->AddGoal(ItemType::Pickable_Jelly, 1);
    EXPECT_EQ(grid->goals[0].count, 4);
    // The panel receives the amount added, 1, not the new total of 4.
    EXPECT_EQ(panel, std::vector<std::string>{"AddGoal:56x1"});
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":3}])");
    grid->AddGoal(ItemType::Pickable_Jelly, 1);
    EXPECT_TRUE(panel.empty()) << "no phantom goal icon";
    EXPECT_EQ(grid->goals.size(), 1u);
}

TEST_F(ItemGridTest, AReachedGoalWithoutAPieceCountsOnlyForAnExistingGoal) {
    LoadWith(ItemType::RedBlock, R"([{"type":84,"count":3}])");
    grid->AddRechedGoal(ItemType::Ball);
    EXPECT_EQ(Reached(ItemType::Ball), 1);
    // No removal entry appears, since no piece left the board.
    EXPECT_EQ(events, std::vector<std::string>{"goal:84"});
    EXPECT_EQ(panel, std::vector<std::string>{"SetReachedGoal:84=1"});
    LoadWith(ItemType::RedBlock, R"([{"type":3,"count":3}])");
    grid->AddRechedGoal(ItemType::Ball);
    EXPECT_EQ(Reached(ItemType::Ball), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ItemGridTest, FootprintQueries) {
    // . # .   (row 1)
    // . . .   (row 0)
    Load(LevelText(3, 2, {2, 3, 4, 1, 5, 6}));
    // Arguments are x, y, width and height. The 2 x 2 footprint from (0, 0) fails because it
    // covers the hole at (1, 1), and a width of 2 from x = 2 fails because it reaches x = 3.
    EXPECT_TRUE(grid->GetCells(0, 0, 2, 1));
    EXPECT_FALSE(grid->GetCells(0, 0, 2, 2)) << "over the hole";
    EXPECT_FALSE(grid->GetCells(2, 0, 2, 1)) << "off the board";
    EXPECT_FALSE(grid->GetCells(-1, 0, 1, 1));
    // An empty footprint is refused rather than answered with an empty list.
    EXPECT_FALSE(grid->GetCells(0, 0, 0, 1));
    auto cells = grid->GetCells(1, 0, 2, 1);
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0]->x, 1);
    EXPECT_EQ((*cells)[1]->x, 2);

    EXPECT_FALSE(grid->GetCellsIfEmpty(0, 0, 1, 1, nullptr, true)) << "taken";
    EXPECT_TRUE(grid->GetCellsIfEmpty(0, 0, 1, 1, At(0, 0), true)) << "its own piece ignored";
    Item* held = At(0, 0);
    // Must precede Suspend, so that the suspended piece still holds its cell for the queries
    // below.
    held->KeepAliveAfterSuspend();
    held->Suspend();
    // Asked with false first, because the query with true is not read-only: it takes the cell away
    // from the held piece, as the last two checks show.
    EXPECT_FALSE(grid->GetCellsIfEmpty(0, 0, 1, 1, nullptr, false));
    EXPECT_TRUE(grid->GetCellsIfEmpty(0, 0, 1, 1, nullptr, true)) << "a kept-alive piece gives way";
    EXPECT_TRUE(held->managedCells.empty());
    EXPECT_EQ(At(0, 0), nullptr);
}

TEST_F(ItemGridTest, ATypeWithoutATemplateIsLoggedAndMakesNothing) {
    LogRecorder log;
    Load(LevelText(2, 1, {2, 3}));
    EXPECT_EQ(grid->CreateItem(ItemType::BigRocket_Red, 0, 13, true), nullptr);
    EXPECT_EQ(grid->CreateItem(ToItemType(5000), 0, 13, true), nullptr);
    // A type with a name is logged by that name, one without by its number.
    EXPECT_EQ(log.Warnings("Type not found : BigRocket_Red"), 1);
    EXPECT_EQ(log.Warnings("Type not found : 5000"), 1);
}

}  // namespace
}  // namespace Quorvel::testing
