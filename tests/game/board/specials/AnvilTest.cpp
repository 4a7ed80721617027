/*
 * Drops the anvil booster on small boards and checks when the pieces of its column are hit, in
 * what order, and when the column is let go to refill. Times are counted from Mark, called right
 * before the anvil is made, and follow from a constant fall speed. The other cases cover a hole in
 * the column, a piece that outlives its blow, and targets that are refused.
 */
#include "game/board/helps/Anvil.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 1.0 / 120 + 1e-6;
constexpr double kCellsPerSecond = 20 / (10.0 / 11);  // y 15 -> -5 in 10 / anvilDropSpeed s

class AnvilTest : public SpecialsTest {
protected:
    bool AnvilLeft() { return !world->FindObjectsOfType<Anvil>(true).empty(); }
};

TEST_F(AnvilTest, DropsThroughAColumnFromTheTopDownAndTheColumnRefills) {
    // BOOSTERS: 5 x 8 of blocks.
    Load(LevelText(5, 8, std::vector<int>(40, 0)));
    ASSERT_TRUE(Settle());
    std::vector<engine::Ref<Item>> column;
    for (int y = 0; y < 8; ++y) column.emplace_back(At(2, y));
    Mark();
    ASSERT_TRUE(Anvil::Create(*grid, 2, 3));
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_drill2"});
    for (const auto& p : column) EXPECT_TRUE(p->isLocked());
    StepTo(10.0 / 11 - kTol);
    ASSERT_EQ(removals.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const int row = 7 - i;
        EXPECT_EQ(removals[static_cast<size_t>(i)].y, row) << "from the top down";
        // A row goes when the anvil is still half a cell above it. At 22 cells a second, row 7
        // goes at 7.5 / 22 = 0.341 s and row 0 at 14.5 / 22 = 0.659 s.
        EXPECT_NEAR(removals[static_cast<size_t>(i)].t, (15 - row - 0.5) / kCellsPerSecond, kTol) << row;
    }
    for (const auto& p : column) EXPECT_TRUE(p->IsSuspenedButAlive()) << "the column stays held";
    StepTo(10.0 / 11 + kTol);
    EXPECT_FALSE(AnvilLeft());
    ExpectCleanBoard();
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(2, y)))) << "refilled at " << y;
        EXPECT_NE(At(2, y), column[static_cast<size_t>(y)].get());
    }
}

TEST_F(AnvilTest, HitsThePiecesAboveAndBelowAHole) {
    Load(LevelText(1, 5, {2, 3, 1, 4, 5}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Anvil::Create(*grid, 0, 0));
    // 950 ms outlasts the drop of 10 / 11 s, about 909 ms.
    Step(950);
    EXPECT_EQ(removals.size(), 4u);
    ExpectCleanBoard();
}

TEST_F(AnvilTest, ASurvivingPieceIsLetGoAndStays) {
    ItemSettings layered;
    layered.staticObject = true;
    // Registered before Load, which makes the pieces. Being static, the box does not fall when the
    // block under it goes, so it can be looked for at (0, 1) afterwards.
    StandIn<SurvivorItem>(ItemType::Pickable_3StepBox, layered);
    Load(LevelText(1, 4, {2, 48, 3, 4}));
    ASSERT_TRUE(Settle());
    auto* box = dynamic_cast<SurvivorItem*>(At(0, 1));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Anvil::Create(*grid, 0, 1));
    ExpectCleanBoard();
    EXPECT_EQ(box->hits, 1);
    EXPECT_EQ(At(0, 1), box);
    EXPECT_EQ(box->lockCount, 0);
    EXPECT_EQ(box->keepAliveLockAfterSuspend, 0);
}

TEST_F(AnvilTest, RefusesALockedColumnOrAnEmptyCellAfterItsSound) {
    Load(LevelText(2, 3, {2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(Settle());
    // The lock is on row 2 while the call names row 0, so the refusal depends on the whole column,
    // not just the named cell.
    At(0, 2)->Lock(nullptr);
    EXPECT_FALSE(Anvil::Create(*grid, 0, 0));
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_drill2"}) << "it sounds before it refuses";
    EXPECT_EQ(At(0, 0)->lockCount, 0);
    EXPECT_FALSE(Anvil::Create(*grid, 4, 0));
    Frame();
    EXPECT_FALSE(AnvilLeft());
    EXPECT_TRUE(removals.empty());
    At(0, 2)->Unlock(nullptr);
}

}  // namespace
}  // namespace Quorvel::testing
