// Every special and every combo of the tap rule, set off on a full board: whatever chain follows,
// the board must come to rest with nothing left locked, no piece in two places, only live hidden
// pieces in the reuse pool and every rocket half back in the object pool.
#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

class SpecialCombosTest : public SpecialsTest {
protected:
    // A 9 x 9 board of random blocks with these pieces placed (x, y, type).
    void LoadFull(const std::vector<std::array<int, 3>>& placed) {
        std::vector<int> cells(81, 0);
        for (const auto& [x, y, type] : placed) cells[static_cast<size_t>(x * 9 + y)] = type;
        Load(LevelText(9, 9, cells));
        ASSERT_TRUE(Settle());
    }
};

struct ComboCase {
    const char* name;
    std::vector<std::array<int, 3>> placed;  // the first is tapped
    int made;                                // the combo created, 0 for a lone special
};

TEST_F(SpecialCombosTest, EveryComboOnAFullBoardLeavesACleanBoard) {
    std::vector<ComboCase> cases = {
        {"horizontal rocket", {{4, 4, 8}}, 0},
        {"vertical rocket", {{4, 4, 9}}, 0},
        {"bomb", {{4, 4, 10}}, 0},
        {"disco ball", {{4, 4, 12}}, 0},
        {"double rocket", {{4, 4, 8}, {5, 4, 9}}, 17},
        {"double bomb", {{4, 4, 10}, {4, 5, 10}}, 18},
        {"rainbow", {{4, 4, 11}, {5, 4, 16}}, 19},
        {"rocket-bomb", {{4, 4, 8}, {4, 3, 10}}, 20},
        {"every special of a long chain", {{4, 4, 10}, {5, 4, 8}, {6, 4, 13}, {6, 5, 9}, {3, 4, 10}}, 29},
    };
    for (int c = 0; c < 6; ++c) {
        cases.push_back({"rocket disco", {{4, 4, 11 + c}, {4, 5, 8 + c % 2}}, 21 + c});
        cases.push_back({"bomb disco", {{4, 4, 11 + c}, {3, 4, 10}}, 27 + c});
    }
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.made ? " -> " + std::to_string(c.made) : ""));
        events.clear();
        LoadFull(c.placed);
        ASSERT_TRUE(Tap(c.placed[0][0], c.placed[0][1]));
        if (c.made) {
            Step(500);
            EXPECT_EQ(Count("created:" + std::to_string(c.made)), 1);
        }
        ExpectCleanBoard();
        if (HasFailure()) return;
    }
}

TEST_F(SpecialCombosTest, AChainThroughEveryKindOfSpecialSettles) {
    // The vertical rocket meets two bombs; the first bomb sets off a horizontal rocket, whose row
    // holds a disco ball and a third bomb, and that bomb sets off a second disco ball.
    LoadFull({{4, 1, 9}, {4, 4, 10}, {4, 7, 10}, {3, 5, 8}, {7, 5, 12}, {0, 5, 10}, {1, 4, 16}});
    ASSERT_TRUE(Tap(4, 1));
    ExpectCleanBoard();
    EXPECT_EQ(RemovalsOf(10), 3) << "every bomb went";
    EXPECT_EQ(RemovalsOf(12), 1);
    EXPECT_EQ(RemovalsOf(16), 1);
    EXPECT_EQ(RemovalsOf(8), 1);
}

TEST_F(SpecialCombosTest, TheMatchEndingMidEffectStopsEverythingQuietly) {
    // A rocket-bomb spinning up, a double bomb on its fuse, a disco ball raying and a rocket in
    // flight when the scene goes.
    LoadFull({{1, 1, 8}, {1, 2, 10}, {7, 1, 10}, {7, 2, 10}, {4, 7, 12}, {4, 4, 9}});
    for (auto [x, y] : {std::pair{1, 1}, {7, 1}, {4, 7}, {4, 4}}) ASSERT_TRUE(Tap(x, y));
    Step(700);
    ASSERT_FALSE(grid->IsBoardUnlocked());
    const size_t halvesBefore = StoredHalves();
    // The match scene goes while every effect is mid-way; the world goes on with the next scene.
    world->scenes().Register("Home", [](engine::Scene&) {});
    world->scenes().LoadScene("Home");
    grid = nullptr;
    Step(4000);
    EXPECT_TRUE(world->FindObjectsOfType<Item>(true).empty()) << "every piece went with its scene";
    EXPECT_TRUE(world->FindObjectsOfType<Anvil>(true).empty());
    EXPECT_EQ(world->tweens().activeCount(), 0u) << "no tween runs on for a gone piece";
    EXPECT_EQ(world->tasks().waitingCount(), 0u) << "no effect step waits on for a gone piece";
    EXPECT_LE(StoredHalves(), halvesBefore) << "no half of a gone scene was stored again";
    // Whatever the pool still lists is of the gone scene: it must hand out new copies, never one twice.
    ObjectsPool::Clear();
    world.reset();
}

}  // namespace
}  // namespace Quorvel::testing
