// A piece an effect holds stays in its cells after it leaves the board; the pass that follows
// its removal finds nothing to fill. Whenever the hold ends, however it ends, the cells must be
// filled again: the board must not come to rest with holes a fall or a refill would close.
#include "SpecialsTestSupport.h"
#include "engine/platform/AssetFolder.h"

namespace Quorvel::testing {
namespace {

class KeptAliveReleaseTest : public SpecialsTest {
protected:
    // Steps a while without the harness's own settle test, which a stuck board passes.
    void Idle(double ms) { Step(ms); }
};

TEST_F(KeptAliveReleaseTest, TheEndOfAHoldRefillsTheCellsItKept) {
    struct Case {
        const char* name;
        void (*end)(Item& piece);
    };
    const std::vector<Case> cases = {
        {"the last keep-alive let go", [](Item& p) { p.DontKeepAliveAfterSuspend(); }},
        {"the held piece destroyed", [](Item& p) { p.gameObject().Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One column: the held piece at the bottom, two above it.
        Load(LevelText(1, 3, {2, 3, 4}));
        ASSERT_TRUE(Settle());
        Item* held = At(0, 0);
        held->KeepAliveAfterSuspend();
        held->Explode();
        ASSERT_TRUE(held->IsSuspenedButAlive());
        Idle(500);  // the pass of its removal ran while it still stood there
        EXPECT_EQ(At(0, 0), held);
        c.end(*held);
        Idle(1500);
        EXPECT_EQ(Join(FillableEmptyCells()), "") << "nothing fell into the freed cell";
        EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(0, 0))));
        ExpectCleanBoard();
    }
}

TEST_F(KeptAliveReleaseTest, EveryEffectThatHoldsPiecesLeavesAFullBoard) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> placed;  // x, y, type; the first is tapped
        int booster;                             // 0 none, 1 anvil, 2 hammer, 3 glove (on 4,4)
    };
    const std::vector<Case> cases = {
        {"rocket", {{4, 4, 8}}, 0},
        {"bomb", {{4, 4, 10}}, 0},
        {"disco ball", {{4, 4, 13}}, 0},
        {"rainbow", {{4, 4, 13}, {4, 5, 12}}, 0},
        {"double bomb", {{4, 4, 10}, {5, 4, 10}}, 0},
        {"anvil", {}, 1},
        {"hammer", {}, 2},
        {"boxing glove", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> cells(81, 0);
        for (const auto& [x, y, type] : c.placed) cells[static_cast<size_t>(x * 9 + y)] = type;
        Load(LevelText(9, 9, cells));
        ASSERT_TRUE(Settle());
        switch (c.booster) {
            case 1: ASSERT_TRUE(grid->CreateAnvil(4, 4)); break;
            case 2: ASSERT_TRUE(grid->CreateHammer(4, 4, {2, 12, 0})); break;
            case 3: ASSERT_TRUE(grid->CreateBoxingGlove(4, 4, -3)); break;
            default: ASSERT_TRUE(Tap(c.placed[0][0], c.placed[0][1]));
        }
        ExpectCleanBoard();
        if (HasFailure()) return;
    }
}

// Found by the soak: a rocket disco ball made by a tap, and a bomb set off next to it while the
// rockets replace the ball's targets. The bomb holds blocks the ball holds as well.
TEST_F(KeptAliveReleaseTest, ABombSetOffWhileARocketDiscoBallWorksLeavesAFullBoard) {
    for (int frames : {20, 35, 50}) {
        SCOPED_TRACE(std::to_string(frames) + " frames after the ball");
        std::vector<int> cells(99, 0);
        auto place = [&cells](int x, int y, ItemType t) { cells[static_cast<size_t>(x * 11 + y)] = ToInt(t); };
        place(3, 2, ItemType::DiscoBall_Blue);
        place(3, 3, ItemType::VerticalRocket);
        place(2, 4, ItemType::Bomb);
        Load(LevelText(9, 11, cells));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Tap(3, 2));
        for (int f = 0; f < frames; ++f) Frame();
        Tap(2, 4);
        ExpectCleanBoard();
        if (HasFailure()) return;
    }
}

// Tried by a player on the fifth level: an anvil, and while it still falls, a disco ball next to
// its column. The ball takes blocks the anvil also holds; whichever lets go last frees the cells.
TEST_F(KeptAliveReleaseTest, ADiscoBallSetOffWhileAnAnvilFallsLeavesAFullBoard) {
    const auto read = engine::AssetFolder::ReadText("levels/level_005.json");
    ASSERT_TRUE(read.ok) << read.error;
    for (int frames : {1, 9, 30, 60}) {
        SCOPED_TRACE(std::to_string(frames) + " frames after the anvil");
        BoardRandom::SetClockSeedSource([] { return 1u; });
        Load(read.text, 5);
        ASSERT_TRUE(Settle());
        ASSERT_NE(grid->CreateItem(ItemType::DiscoBall_Green, 3, 2, true), nullptr);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(grid->CreateAnvil(2, 5));
        for (int f = 0; f < frames; ++f) Frame();
        ASSERT_TRUE(Tap(3, 2));
        ExpectCleanBoard();
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace Quorvel::testing
