// Jelly: after each move of a running match without a jelly loss one jelly spreads into a
// neighbouring block or empty cell, and the jelly goal grows with it (only when the level has one).
#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_Jelly.h"

namespace Quorvel::testing {
namespace {

class JellyTest : public ObstaclesTest {
protected:
    int Jellies() const { return OnBoard(ItemType::Pickable_Jelly); }
    int JellyGoal() const {
        for (const auto& g : grid->goals)
            if (g.itemType == ItemType::Pickable_Jelly) return g.count;
        return -1;
    }
};

TEST_F(JellyTest, AMoveWithoutAJellyLossSpreadsOneJellyAndRaisesItsGoal) {
    // JELLY: the jelly at (1,1), the blue pair far from it at (4,0)-(4,1).
    Load(Fixture("jelly"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Jellies(), 1);
    panel.clear();
    ASSERT_TRUE(Tap(4, 0));
    EXPECT_EQ(Jellies(), 2) << "a plain blast leaves the board unlocked: the jelly spreads inside the move";
    EXPECT_EQ(JellyGoal(), 2);
    EXPECT_EQ(std::count(panel.begin(), panel.end(), "AddGoal:56x1"), 1);
    EXPECT_EQ(SoundCount("jelly"), 1);
    // The new jelly stands next to the old one, where a block was.
    const auto jellies = grid->GetItemsOfType(ItemType::Pickable_Jelly);
    const Item* grown = jellies[0]->x == 1 && jellies[0]->y == 1 ? jellies[1] : jellies[0];
    EXPECT_EQ(std::abs(grown->x - 1) + std::abs(grown->y - 1), 1);
    auto* j = dynamic_cast<Item_Jelly*>(const_cast<Item*>(grown));
    EXPECT_TRUE(j->hasExtraZOrder) << "drawn over its neighbours while it grows";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(j->hasExtraZOrder);
    EXPECT_FALSE(j->animator->enabled());
    EXPECT_EQ(Jellies(), 2) << "one spread per move";
    ExpectCleanBoard();
}

TEST_F(JellyTest, NoSpreadWithoutARunningMatchOrAfterAMoveThatDestroyedJelly) {
    Load(Fixture("jelly"));
    ASSERT_TRUE(Settle());
    SetMatchStarted(false);
    ASSERT_TRUE(Tap(4, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Jellies(), 1) << "the match has not started";
    ClearMatch();
    ASSERT_NE(grid->CreateItem(ItemType::BlueBlock, 4, 0, true), nullptr);
    ASSERT_NE(grid->CreateItem(ItemType::BlueBlock, 4, 1, true), nullptr);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(4, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Jellies(), 1) << "no match at all";

    // Two jellies; a pair destroys one of them: the other does not spread.
    BoardHooks::IsMatchStarted = [] { return true; };
    Load(LevelText(4, 2, {56, 3, 2, 2, 5, 6, 56, 7}));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Jellies(), 2);
    ASSERT_TRUE(Tap(1, 0));  // the blue pair (1,0)-(1,1) touches the jelly at (0,0)
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("removed:56"), 1);
    EXPECT_EQ(Jellies(), 1);
    EXPECT_EQ(SoundCount("item_jellybreak"), 1);
    EXPECT_EQ(SoundCount("jelly"), 0);
}

TEST_F(JellyTest, ABoxedInJellyDoesNotSpreadAndTheNextInTheRandomOrderDoes) {
    // Jelly A at (0,0) has a hole above and an iron box to its right; jelly B at (4,1) can grow
    // down or left. The random order puts A first.
    Load(LevelText(5, 2, {56, 1, 80, 5, 2, 2, 6, 7, 4, 56}));
    ASSERT_TRUE(Settle());
    Item* a = At(0, 0);
    Item* b = At(4, 1);
    ASSERT_TRUE(a && b);
    BoardRandom::Script({1, 0, 1000, 0});  // the blast sound, A's key, B's key, B's first candidate
    ASSERT_TRUE(Tap(2, 0));                 // the blue pair (2,0)-(2,1), away from both
    EXPECT_EQ(Jellies(), 3) << "B spread";
    EXPECT_EQ(TypeAt(4, 0), 56) << "B's first candidate, the cell below it";
    EXPECT_EQ(TypeAt(1, 0), 80);
    EXPECT_EQ(Count("suspended:4"), 1) << "the green block there left without an explosion";
    EXPECT_EQ(Count("removed:4"), 1) << "and counted";
    ExpectCleanBoard();
}

TEST_F(JellyTest, AfterAMergeTheJellySpreadsOnceTheBoardIsUnlocked) {
    // Five blues merge into a rocket far from the jelly; the spread waits for the merge.
    Load(LevelText(6, 2, {56, 3, 4, 5, 2, 2, 2, 2, 2, 6, 7, 3}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(2, 1));
    EXPECT_FALSE(grid->IsBoardUnlocked());
    EXPECT_EQ(Jellies(), 1);
    EXPECT_TRUE(grid->HasAnyWaitingItemForUnlockBoard());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Jellies(), 2);
    ExpectCleanBoard();
}

TEST_F(JellyTest, ALevelWithoutAJellyGoalGrowsNoGoal) {
    // F2 with the real jelly: the spread happens, the goals stay as they were.
    Load(LevelText(5, 3, {6, 3, 5, 4, 56, 3, 5, 7, 6, 6, 3, 7, 2, 2, 3}, R"("goals":[{"type":3,"count":5}])"));
    ASSERT_TRUE(Settle());
    panel.clear();
    ASSERT_TRUE(Tap(4, 0));
    EXPECT_EQ(Jellies(), 2);
    EXPECT_EQ(JellyGoal(), -1);
    for (const std::string& p : panel) EXPECT_EQ(p.rfind("AddGoal", 0), std::string::npos) << p;
}

TEST_F(JellyTest, ABoardFullOfJellySpreadsExactlyOnceAndSurvivesTheWalk) {
    // F4: the move's walk over the pieces meets every jelly; the first one served spreads, the
    // board's lists change under the walk, and nothing else spreads.
    std::vector<int> cells(36, 56);
    // A blue pair in the corner (0,0)-(0,1), fenced off from the jelly by other colours.
    cells[0] = 2;
    cells[1] = 2;
    cells[2] = 3;
    cells[6] = 3;
    cells[7] = 4;
    Load(LevelText(6, 6, cells));
    ASSERT_TRUE(Settle());
    const int before = Jellies();
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Jellies(), before + 1);
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
