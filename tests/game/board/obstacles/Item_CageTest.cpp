// Cages and honey jars leave another piece behind in their cell, at once, and that piece is not
// hit by what broke them.
#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_Cage.h"

namespace Quorvel::testing {
namespace {

class CageTest : public ObstaclesTest {};

TEST_F(CageTest, ARedPairBreaksTheCageAndTheJarNextToIt) {
    // CAGE-HONEY, top row: red-balloon cage, red, red, honey jar.
    Load(Fixture("cage_honey"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Obstacle<Item_Cage>(0, 2), nullptr);
    ASSERT_TRUE(Tap(1, 2));
    // Removals are recorded under the piece's own number: 104 is the cage and 85 the jar, while 36
    // and 86 below are the balloon and the honey they leave behind.
    EXPECT_EQ(Count("removed:104"), 1);
    EXPECT_EQ(Count("removed:85"), 1);
    // Read before the board settles, because the released piece has to be in the cell by the time
    // the tap returns.
    EXPECT_EQ(TypeAt(0, 2), ToInt(ItemType::Pickable_RedBalloon)) << "released at once";
    EXPECT_EQ(TypeAt(3, 2), ToInt(ItemType::Honey));
    EXPECT_EQ(SoundCount("cage"), 1);
    EXPECT_EQ(SoundCount("item_honey_1"), 1);
    ASSERT_TRUE(Settle());
    // Checked again after settling, since a late hit from the same blast would only show by then.
    EXPECT_EQ(Count("removed:36"), 0) << "the blast that freed the balloon does not pop it";
    EXPECT_EQ(OnBoard(ItemType::Pickable_RedBalloon), 1);
    EXPECT_EQ(Count("removed:86"), 0);
    ExpectCleanBoard();
}

TEST_F(CageTest, ACageHitByABombReleasesItsContentAtOnceOutsideTheBlast) {
    // CAGE-HONEY, bottom row: bomb (0,0), crate cage (1,0).
    Load(Fixture("cage_honey"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 0));
    // The blast may reach the cage some frames after the tap. Stopping at the frame in which the
    // cage breaks lets the next check see the cell before anything else moves.
    for (int i = 0; i < 6 && Count("removed:102") == 0; ++i) Frame();
    ASSERT_EQ(Count("removed:102"), 1);
    EXPECT_EQ(TypeAt(1, 0), ToInt(ItemType::Pickable_Box)) << "the crate is out while the bomb still holds its cell";
    Item* crate = At(1, 0);
    ASSERT_TRUE(Settle());
    // Comparing pointers proves that this is the same crate and not another one that took its
    // place.
    EXPECT_EQ(At(1, 0), crate);
    EXPECT_EQ(Count("removed:41"), 0);
    ExpectCleanBoard();
}

TEST_F(CageTest, EveryCageHoldsItsContent) {
    // The numbers mostly run from 100 to 126, but the cage for 39 is 1057 and 107 is no cage. The
    // last four entries must give 0: the gap at 107, the neighbours 99 and 127 just outside the
    // range, and 34, which is itself a content.
    const std::vector<std::pair<int, int>> pairs = {
        {100, 34}, {101, 71}, {102, 41}, {103, 35}, {104, 36}, {105, 37}, {106, 38}, {1057, 39}, {108, 40},
        {109, 52}, {110, 56}, {111, 42}, {112, 43}, {113, 44}, {114, 45}, {115, 46}, {116, 47}, {117, 88},
        {118, 48}, {119, 51}, {120, 54}, {121, 53}, {122, 80}, {123, 85}, {124, 55}, {125, 59}, {126, 89},
        {107, 0}, {99, 0}, {127, 0}, {34, 0},
    };
    for (auto [cage, content] : pairs)
        EXPECT_EQ(ToInt(Item_Cage::GetContentType(ToItemType(cage))), content) << cage;
}

TEST_F(CageTest, EachCageShowsOnlyItsOwnContentAndReleasesIt) {
    // Every cage whose content this board's catalogue makes, alone on a small board and hit.
    for (int t = 100; t <= 126; ++t) {
        // 107 has no content, and 117 leaves its cell free instead of releasing a piece, so the
        // last check of the loop could not hold for it; it has its own test below.
        if (t == 107 || t == 117) continue;
        const ItemType cageType = ToItemType(t);
        const ItemType content = Item_Cage::GetContentType(cageType);
        if (!grid->itemFactory->GetItemPrefab(content)) continue;  // made by a later piece family
        SCOPED_TRACE(t);
        Load(LevelText(2, 1, {t, 3}));
        ASSERT_TRUE(Settle());
        auto* cage = Obstacle<Item_Cage>(0, 0);
        ASSERT_NE(cage, nullptr);
        int shown = 0;
        // The loop alone would pass if the matching look were missing from the map; the count of
        // exactly one rules that out.
        for (const auto& [type, look] : cage->items) {
            if (look->activeSelf()) ++shown;
            EXPECT_EQ(look->activeSelf(), type == content) << ToInt(type);
        }
        EXPECT_EQ(shown, 1);
        cage->Explode();
        EXPECT_EQ(TypeAt(0, 0), ToInt(content));
    }
}

TEST_F(CageTest, TheBowlingItemCageCountsItsGoalAndLeavesTheCellFree) {
    Load(LevelText(2, 1, {117, 3}, R"("goals":[{"type":88,"count":2}])"));
    ASSERT_TRUE(Settle());
    At(0, 0)->Explode();
    // The goal is counted under the content's number, 88, and not under the cage's 117.
    EXPECT_EQ(Reached(ItemType::BowlingItem), 1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 0)))) << "the refill fills the cell";
}

}  // namespace
}  // namespace Quorvel::testing
