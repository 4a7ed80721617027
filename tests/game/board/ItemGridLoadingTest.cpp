/*
 * Checks how ItemGrid turns a level's JSON into a board: cells, extra pieces, goals, moves, star
 * thresholds, colour lists and borders. The tests mostly read the grid straight after Load, before
 * a frame can let pieces fall or refill. Where a result depends on chance, BoardRandom::Script
 * supplies the draws, and it must be set before the Load that uses them. The later tests feed in
 * malformed or odd levels and expect a smaller or empty board that still settles, with a warning
 * naming the level.
 */
#include "game/board/ItemGrid.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "BoardTestSupport.h"
#include "engine/core/Random.h"
#include "game/board/Border.h"

namespace Quorvel::testing {
namespace {

class LoadingTest : public BoardTest {
protected:
    std::vector<int> Colours(const std::vector<ItemType>& list) const {
        std::vector<int> out;
        for (ItemType t : list) out.push_back(ToInt(t));
        return out;
    }
    // Pieces of an earlier level can still hang on the container while they are being destroyed,
    // so these are left out of the count.
    size_t BorderPieces() const {
        size_t n = 0;
        const engine::GameObject* borders = grid->bordersContainer.get();
        for (size_t i = 0; i < borders->childCount(); ++i)
            if (!borders->child(i)->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(LoadingTest, CellsAreReadColumnByColumnFromTheBottom) {
    // The entry for cell (x,y) has index x * height + y: index 2 is the hole at (0,2), and index 5
    // the random block at (1,2).
    Load(R"({"width":2,"height":3,"cells":[2,0,1,3,3,0],"points":[1,2,3]})");
    EXPECT_EQ(grid->gridWidth, 2);
    EXPECT_EQ(grid->gridHeight, 3);
    EXPECT_EQ(Column(0)[0], 2);
    EXPECT_TRUE(IsBlockType(ToItemType(Column(0)[1]))) << "a random start block";
    EXPECT_EQ(Column(0)[2], -2);
    EXPECT_EQ(Column(1)[0], 3);
    EXPECT_EQ(Column(1)[1], 3);
    EXPECT_TRUE(IsBlockType(ToItemType(Column(1)[2])));
    // At least two, not exactly two, because the two random blocks may turn out red as well.
    EXPECT_EQ(grid->itemInitCounts[ItemType::RedBlock] >= 2, true);
    EXPECT_TRUE(grid->processingItems) << "the first pass is asked for";
}

TEST_F(LoadingTest, StarThresholdsAreDerivedWhenTheFileGivesFewerThanThree) {
    const std::string goals = R"("goals":[{"type":3,"count":20},{"type":41,"count":10}],"moves":25)";
    // The thresholds contain two random draws. Scripting them makes the three expected numbers
    // exact.
    BoardRandom::Script({30, 60});
    auto info = Load(R"({"width":1,"height":1,"cells":[2],)" + goals + "}");
    EXPECT_EQ(grid->points, (std::vector<int32_t>{4100, 8200, 13700}));
    // The derived values are also written back to the level info, so the caller and the grid agree
    // on them.
    EXPECT_EQ(info.points, grid->points);
    // Afterwards the generator runs on from the clock, not from the level number.
    auto nextDrawAfterLoading = [&](uint32_t clockSeed) {
        BoardRandom::SetClockSeedSource([clockSeed] { return clockSeed; });
        BoardRandom::Script({30, 60});
        Load(R"({"width":1,"height":1,"cells":[2],)" + goals + "}");
        return engine::Random::Range(0, 1'000'000);
    };
    EXPECT_EQ(nextDrawAfterLoading(12345), nextDrawAfterLoading(12345));
    // Drawing from a million values makes it very unlikely that two different seeds give the same
    // number by chance.
    EXPECT_NE(nextDrawAfterLoading(12345), nextDrawAfterLoading(999));

    BoardRandom::Script({30, 60});
    Load(R"({"width":1,"height":1,"cells":[2],"points":[5,6],)" + goals + "}");
    EXPECT_EQ(grid->points, (std::vector<int32_t>{4100, 8200, 13700})) << "two entries are replaced";
    Load(R"({"width":1,"height":1,"cells":[2],"points":[5,6,7,8],)" + goals + "}");
    EXPECT_EQ(grid->points, (std::vector<int32_t>{5, 6, 7, 8})) << "all four kept";
}

TEST_F(LoadingTest, TheSameLevelGivesTheSameThresholds) {
    const std::string text = R"({"level":17,"width":1,"height":1,"cells":[2],"goals":[{"type":2,"count":30}],"moves":18})";
    Load(text);
    const auto first = grid->points;
    // Disturbs the shared generator between the loads. The thresholds can only match if loading
    // seeds the generator itself before drawing them.
    engine::Random::InitState(999);
    Load(text);
    EXPECT_EQ(grid->points, first);
    EXPECT_EQ(grid->points.size(), 3u);
    EXPECT_LT(grid->points[0], grid->points[1]);
}

TEST_F(LoadingTest, ColourListsFollowTheLevelAndWhatItForces) {
    // The counts are what the grid stores, the lists what it draws from. Colours forced by cells
    // or goals come first, then the remaining ones in number order until the count is reached. In
    // the last case 2, 4 and 7 are forced: a start count of 4 adds red (3), while a count of 1
    // adds nothing and drops none of the three.
    struct Case {
        std::string text;
        int startCount, count;
        std::vector<int> start, later;
    };
    const std::vector<Case> cases = {
        {R"({"level":35,"width":1,"height":1,"cells":[0]})", -1, -1, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7}},
        {R"({"level":15,"colorCount":3,"width":1,"height":1,"cells":[2]})", 5, 3, {2, 3, 4, 5, 6}, {2, 3, 4}},
        {R"({"level":3,"width":1,"height":1,"cells":[2]})", 4, 4, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {R"({"level":25,"width":1,"height":1,"cells":[7]})", 6, 6, {7, 2, 3, 4, 5, 6}, {7, 2, 3, 4, 5, 6}},
        // Purple is forced by the goal, blue is the first remaining colour.
        {R"({"colorCount":2,"startColorCount":2,"width":1,"height":1,"cells":[6],"goals":[{"type":39,"count":10}]})", 2,
         2, {6, 2}, {6, 2}},
        // More colours forced than asked for: all forced stay.
        {R"({"colorCount":1,"width":3,"height":1,"cells":[2,4,7]})", 4, 1, {2, 4, 7, 3}, {2, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Load(c.text);
        EXPECT_EQ(grid->startColorCount, c.startCount);
        EXPECT_EQ(grid->colorCount, c.count);
        EXPECT_EQ(Colours(grid->availableStartRandomBlockColors), c.start);
        EXPECT_EQ(Colours(grid->availableRandomBlockColors), c.later);
    }
}

TEST_F(LoadingTest, RandomBlocksPlacedByTheFileDrawFromSixColoursBeforeTheLevelsOwnAreKnown) {
    // Level 5 plays with four colours, but a 9999 in the file is made before that is known.
    BoardRandom::Script({5});
    Load(R"({"level":5,"width":2,"height":1,"cells":[9999,0],"points":[1,2,3]})");
    // The scripted 5 is an index counted from blue, so 2 + 5 = 7 is orange. A list of four colours
    // would have had no such entry.
    EXPECT_EQ(TypeAt(0, 0), ToInt(ItemType::OrangeBlock));
    EXPECT_EQ(grid->startColorCount, 4);
}

TEST_F(LoadingTest, ABubbleGoalSeedsBubblesOnDifferentBlocks) {
    const std::string goal = R"("goals":[{"type":33,"count":30}])";
    std::vector<int> zeros(48, 0);
    Load(LevelText(6, 8, zeros, goal));
    const auto bubbles = grid->GetItemsOfType(ItemType::Bubble);
    ASSERT_EQ(bubbles.size(), 12u) << "6 x 8 / 4";
    std::set<std::pair<int, int>> cells;
    for (const Item* b : bubbles) {
        cells.insert({b->x, b->y});
        // A bubble lies on top of a block, and the cell lookup must go on returning the block
        // beneath it.
        EXPECT_TRUE(At(b->x, b->y)->isBlock()) << "over a block, which keeps its cell";
    }
    // The set drops duplicates, so twelve entries prove that no two bubbles share a cell.
    EXPECT_EQ(cells.size(), 12u);
    EXPECT_EQ(grid->itemInitCounts[ItemType::Bubble], 12);

    std::vector<int> extra(48, 0);
    // Index 5 in a board of height 8 is cell (0,5). One bubble placed by the file is enough to
    // turn the seeding off.
    extra[5] = ToInt(ItemType::Bubble);
    std::string extraText = "\"extraItems\":[";
    for (size_t i = 0; i < extra.size(); ++i) extraText += (i ? "," : "") + std::to_string(extra[i]);
    Load(LevelText(6, 8, zeros, goal + "," + extraText + "]"));
    EXPECT_EQ(grid->GetItemsOfType(ItemType::Bubble).size(), 1u) << "the file placed its own";

    StandIn(ItemType::Fish);
    zeros[0] = ToInt(ItemType::Fish);
    Load(LevelText(6, 8, zeros, goal));
    EXPECT_TRUE(grid->GetItemsOfType(ItemType::Bubble).empty()) << "a fish brings its own bubbles";
}

TEST_F(LoadingTest, AComboPlacedByTheFileExplodesWhileLoading) {
    Load(LevelText(3, 1, {2, ToInt(ItemType::DoubleRocket), 3}));
    Item* combo = At(1, 0);
    ASSERT_NE(combo, nullptr);
    // No frame has run since Load, so the combo was set off during loading itself and not by a
    // later pass.
    EXPECT_TRUE(combo->isExploded);
}

TEST_F(LoadingTest, AnExtraPieceThatFillsSpaceReplacesTheFirstAndCountsAsRemoved) {
    Load(R"({"width":2,"height":1,"cells":[2,4],"extraItems":[3,0],"goals":[{"type":2,"count":5}],"points":[1,2,3]})");
    EXPECT_EQ(TypeAt(0, 0), 3);
    EXPECT_EQ(Count("removed:2"), 1) << "scored like any removal";
    // Extra pieces are placed before the goals are read, so the replaced blue block is scored but
    // brings the blue goal no nearer.
    EXPECT_EQ(Reached(ItemType::BlueBlock), 0) << "the goals were not read yet";
}

TEST_F(LoadingTest, GoalsAndMovesAreReadAndShownInFileOrder) {
    Load(R"({"width":1,"height":1,"cells":[2],"moves":17,"goals":[{"type":4,"count":7},{"type":2,"count":3}],"points":[1,2,3]})");
    ASSERT_EQ(grid->goals.size(), 2u);
    EXPECT_EQ(grid->goals[0].itemType, ItemType::GreenBlock);
    EXPECT_EQ(grid->goalsHash[ItemType::BlueBlock], 3);
    EXPECT_EQ(grid->moves, 17);
    // The goal list and the panel keep the file's order, green before blue, although blue has the
    // lower type number. The lookup by type exists beside them.
    EXPECT_EQ(panel, (std::vector<std::string>{"AddGoal:4x7", "AddGoal:2x3"}));
}

TEST_F(LoadingTest, TheMovesOverrideHookDecidesTheMoves) {
    BoardHooks::GetLevelMovesCountOverrideFromConfig = [](int level, int moves) { return level == 4 ? moves + 5 : moves; };
    Load(R"({"width":1,"height":1,"cells":[2],"moves":10,"points":[1,2,3]})", 4);
    // The hook is global and would change the moves of tests that run later, so it is cleared as
    // soon as the level is loaded.
    BoardHooks::GetLevelMovesCountOverrideFromConfig = nullptr;
    EXPECT_EQ(grid->moves, 15);
}

TEST_F(LoadingTest, BordersArePlacedAsTheFileSays) {
    Load(R"({"width":2,"height":1,"cells":[2,3],"points":[1,2,3],
             "borders":[{"x":0.5,"y":0,"width":3,"height":1,"type":0},{"x":-0.5,"y":0,"width":1,"height":1,"type":1}]})");
    ASSERT_EQ(BorderPieces(), 2u);
    engine::GameObject* fill = grid->bordersContainer->child(0);
    EXPECT_EQ(fill->transform().position().xy(), (engine::Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 3);
    // The strip's centre at x = 0.5 lies between two columns, so a border that snapped to cells
    // could not keep its place.
    EXPECT_FALSE(fill->GetComponent<Border>()->SnapToGrid);
}

TEST_F(LoadingTest, LoadingAgainStartsFromNothing) {
    Load(R"({"width":3,"height":1,"cells":[2,2,2],"goals":[{"type":2,"count":3}],"points":[1,2,3],
             "borders":[{"x":0,"y":0,"width":1,"height":1,"type":0}]})");
    // Taking a blue block off under a blue goal gives the second load goal progress to clear,
    // besides the goals and the border.
    At(0, 0)->Suspend();
    Load(LevelText(1, 1, {3}));
    Frame();
    EXPECT_EQ(grid->gridWidth, 1);
    EXPECT_EQ(grid->gridItems.size(), 1u);
    EXPECT_TRUE(grid->goals.empty());
    EXPECT_TRUE(grid->reachedGoals.empty());
    EXPECT_EQ(BorderPieces(), 0u);
}

// Malformed level files: each loads as a safe form, logged with the level number.
TEST_F(LoadingTest, MalformedFilesLoadAsTheirSafeForm) {
    struct Case {
        const char* name;
        std::string text;
        int width, height;  // the board that results
        std::string logged;
    };
    // A size or cell list that cannot be used gives a 0 x 0 board: 21 columns or 15 rows are too
    // many, and 3 cells are too few for 3 x 3. Faults in single pieces, borders or goals cost just
    // that entry, and the board keeps its size.
    const std::vector<Case> cases = {
        {"huge size", R"({"width":65536,"height":65536,"cells":[]})", 0, 0, "unusable size"},
        {"too wide for the board", LevelText(21, 1, [] {
             std::vector<int> c(21, 2);
             c[0] = 8;
             return c;
         }()),
         0, 0, "unusable size"},
        {"too tall for the board", LevelText(2, 15, std::vector<int>(30, 2)), 0, 0, "unusable size"},
        {"cells shorter than the board", R"({"width":3,"height":3,"cells":[2,2,2]})", 0, 0, "unusable size"},
        {"width of the wrong type", R"({"width":"9","height":1,"cells":[2]})", 1, 1, "\"width\" has the wrong type"},
        {"not an object", R"([1,2,3])", 0, 0, "not a JSON object"},
        {"cells of the wrong type", R"({"width":1,"height":1,"cells":{"a":1}})", 0, 0, "\"cells\" has the wrong type"},
        {"a fraction in the cells", R"({"width":1,"height":1,"cells":[2.5]})", 0, 0, "\"cells\" has the wrong type"},
        {"unknown piece numbers", R"({"width":3,"height":1,"cells":[63,107,2]})", 3, 1, "piece 107 at (1,0) has no template"},
        {"short extra items", R"({"width":2,"height":1,"cells":[2,3],"extraItems":[4]})", 2, 1, ""},
        {"an extra piece on a hole", R"({"width":2,"height":1,"cells":[1,3],"extraItems":[4,0]})", 2, 1,
         "leaves the board or covers a hole"},
        {"border types out of range", R"({"width":1,"height":1,"cells":[2],"borders":[{"x":0,"y":0,"width":1,"height":1,"type":-1},{"x":0,"y":0,"width":1,"height":1,"type":20}]})",
         1, 1, "no border template of type 20"},
        {"a border without numbers", R"({"width":1,"height":1,"cells":[2],"borders":[{"x":"a"}, 5]})", 1, 1,
         "border entry"},
        {"a goal entry of the wrong shape", R"({"width":1,"height":1,"cells":[2],"goals":[7,{"count":3}]})", 1, 1,
         "goal entry"},
        {"a repeated goal", R"({"width":1,"height":1,"cells":[2],"goals":[{"type":2,"count":3},{"type":2,"count":4}]})",
         1, 1, "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        Load(c.text, 42);
        EXPECT_EQ(grid->gridWidth, c.width);
        EXPECT_EQ(grid->gridHeight, c.height);
        // Only cases that name a message are checked for one. The level number may stand in a
        // different warning than the message.
        if (!c.logged.empty()) {
            EXPECT_GE(log.Warnings(c.logged), 1) << "logged";
            EXPECT_GE(log.Warnings("Level 42"), 1) << "with the level number";
        }
        // Settle is given a limit, so a board that never unlocks fails here instead of hanging the
        // test run.
        ASSERT_TRUE(Settle(5000)) << "never a board that stays locked";
        ExpectConsistent();
        BoardRandom::ClearScript();
    }
}

// The kept level fixtures (the malformed forms and the inputs the fuzzer found) load one after
// another on the same board and settle.
TEST_F(LoadingTest, EveryLevelFixtureLoadsAndSettles) {
    size_t loaded = 0;
    // The directory is read in no fixed order, and the levels share one grid, so a failure may
    // depend on which fixture came before. The trace names the current one.
    for (const auto& e : std::filesystem::directory_iterator(std::string(QUORVEL_TEST_FIXTURES) + "/levels")) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        auto json = engine::codec::ParseJson(text);
        // The fixtures must be valid JSON, since their faults lie in the contents. A file with
        // broken syntax would stop the test here.
        ASSERT_TRUE(json.has_value());
        grid->LoadLevel(7, *json);
        ASSERT_TRUE(Settle(5000));
        ExpectConsistent();
        ++loaded;
    }
    // Without a minimum, an empty fixture folder would let the test pass without loading a thing.
    EXPECT_GE(loaded, 10u);
}

TEST_F(LoadingTest, AColourCountOfZeroStillLeavesColoursToDrawFrom) {
    Load(R"({"level":15,"width":2,"height":2,"cells":[0,0,0,0],"colorCount":0,"startColorCount":0,"points":[1,2,3]})");
    // A count of 0 is treated as not given. Level 15 then falls back to five colours, and level 40
    // below to all six.
    EXPECT_EQ(grid->availableRandomBlockColors.size(), 5u) << "the level's default";
    EXPECT_EQ(grid->availableStartRandomBlockColors.size(), 5u);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_TRUE(IsBlockType(ToItemType(TypeAt(x, y))));
    Load(R"({"level":40,"width":1,"height":1,"cells":[0],"colorCount":0,"points":[1,2,3]})");
    EXPECT_EQ(grid->availableRandomBlockColors.size(), 6u);
}

TEST_F(LoadingTest, APieceWhoseFootprintLeavesTheBoardIsSkipped) {
    ItemSettings big;
    // A piece's footprint runs right and up from the cell that names it, so a 2 x 2 piece at (0,0)
    // also needs (1,0), (0,1) and (1,1).
    big.width = big.height = 2;
    big.staticObject = true;
    StandIn(ItemType::PotatoFarm, big);
    LogRecorder log;
    // The farm's footprint from (1,0) would leave the board; from (0,0) it covers a hole.
    Load(LevelText(2, 2, {0, 0, ToInt(ItemType::PotatoFarm), 0}), 9);
    EXPECT_TRUE(grid->GetItemsOfType(ItemType::PotatoFarm).empty());
    EXPECT_EQ(log.Warnings("Level 9: piece PotatoFarm at (1,0)"), 1);
    Load(LevelText(2, 2, {ToInt(ItemType::PotatoFarm), 0, 0, 1}), 9);
    EXPECT_TRUE(grid->GetItemsOfType(ItemType::PotatoFarm).empty());
    Load(LevelText(2, 2, {ToInt(ItemType::PotatoFarm), 0, 0, 0}), 9);
    ASSERT_EQ(grid->GetItemsOfType(ItemType::PotatoFarm).size(), 1u);
    // The file has 0 at (1,1), which would normally become a random block. The farm's claim on the
    // cell wins.
    EXPECT_EQ(At(1, 1), grid->GetItemsOfType(ItemType::PotatoFarm)[0]) << "it covers its whole footprint";
}

}  // namespace
}  // namespace Quorvel::testing
