// The level files the game ships: every one loads, settles and can be played to its last move
// without the board staying locked, and its data keeps to the format.
#include <filesystem>
#include <fstream>
#include <regex>

#include "BoardTestSupport.h"
#include "BorderSupport.h"
#include "engine/platform/AssetFolder.h"

namespace Quorvel::testing {
namespace {

struct LevelFile {
    int number;
    std::string text;
};

std::vector<LevelFile> ShippedLevels() {
    std::vector<LevelFile> out;
    const std::regex name("level_(\\d{3})\\.json");
    for (const auto& e : std::filesystem::directory_iterator(engine::AssetFolder::Root() / "levels")) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        auto read = engine::AssetFolder::ReadText("levels/" + file);
        EXPECT_TRUE(read.ok) << file << ": " << read.error;
        out.push_back({std::stoi(m[1]), read.text});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return out;
}

class ShippedLevelsTest : public BoardTest {};

TEST_F(ShippedLevelsTest, AtLeastTwentyNumberedFromOneWithoutGaps) {
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 20u);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
}

TEST_F(ShippedLevelsTest, EveryLevelKeepsToTheFormat) {
    for (const LevelFile& f : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(f.number));
        LogRecorder log;
        auto json = engine::codec::ParseJson(f.text);
        ASSERT_TRUE(json.has_value());
        const LevelInfo info = LevelInfo::FromJson(*json, f.number);
        EXPECT_EQ(log.Warnings(), 0) << "every key of the right type";
        EXPECT_EQ(info.level, f.number);
        EXPECT_TRUE(info.width >= 1 && info.width <= ItemGrid::kMaxWidth);
        EXPECT_TRUE(info.height >= 1 && info.height <= ItemGrid::kMaxHeight);
        EXPECT_EQ(info.cells.size(), static_cast<size_t>(info.width * info.height));
        EXPECT_GT(info.moves, 0);
        EXPECT_FALSE(info.goals.empty());
        for (const auto& g : info.goals) {
            EXPECT_GT(g.count, 0);
            EXPECT_NE(grid->itemFactory->GetItemPrefab(ToItemType(g.type)), nullptr) << "goal " << g.type;
        }
        for (int32_t v : info.cells)
            EXPECT_TRUE(v == 0 || v == 1 || v == 9999 || v == 9998 || grid->itemFactory->GetItemPrefab(ToItemType(v)))
                << "cell value " << v;
        EXPECT_TRUE(info.points.empty() || info.points.size() >= 3);
    }
}

TEST_F(ShippedLevelsTest, TheFirstFiveAreGentle) {
    for (const LevelFile& f : ShippedLevels()) {
        if (f.number > 5) break;
        SCOPED_TRACE("level " + std::to_string(f.number));
        const LevelInfo info = LevelInfo::FromJson(*engine::codec::ParseJson(f.text), f.number);
        EXPECT_LE(info.width, 8);
        EXPECT_LE(info.goals.size(), 2u);
        int needed = 0;
        for (const auto& g : info.goals) {
            EXPECT_TRUE(IsBlockType(ToItemType(g.type))) << "colour goals only";
            needed += g.count;
        }
        EXPECT_LE(needed, 2 * info.moves) << "two blocks a move will do";
        for (int32_t v : info.cells) EXPECT_TRUE(v == 0 || v == 1) << "no placed pieces yet";
        EXPECT_EQ(info.colorCount, -1) << "the level's four colours";
    }
}

TEST_F(ShippedLevelsTest, BordersAreTheGeneratorsOutlineOfTheLayout) {
    for (const LevelFile& f : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(f.number));
        const LevelInfo info = Load(f.text, f.number);
        auto shipped = info.borders;
        auto generated = GenerateBorders(*grid, true);
        SortBorders(shipped);
        SortBorders(generated);
        ASSERT_EQ(shipped.size(), generated.size());
        for (size_t i = 0; i < shipped.size(); ++i) EXPECT_EQ(Key(shipped[i]), Key(generated[i])) << "entry " << i;
        Frame();
    }
}

TEST_F(ShippedLevelsTest, EveryLevelPlaysToItsLastMoveAndTheBoardAlwaysComesToRest) {
    for (const LevelFile& f : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(f.number));
        BoardRandom::Seed(static_cast<uint32_t>(f.number));
        Load(f.text, f.number);
        ASSERT_TRUE(Settle()) << "after loading";
        ExpectConsistent();
        int movesLeft = grid->moves;
        while (movesLeft > 0 && Count("nomove") == 0) {
            bool played = false;
            for (int y = 0; y < grid->gridHeight && !played; ++y)
                for (int x = 0; x < grid->gridWidth && !played; ++x)
                    if (Item* piece = At(x, y); piece && piece->isBlock()) played = Tap(x, y);
            // A board whose only moves are placed specials has no block group left to tap here.
            if (!played) {
                EXPECT_TRUE(grid->CheckIfHasAnyMove());
                break;
            }
            --movesLeft;
            ASSERT_TRUE(Settle()) << "after a move with " << movesLeft << " left";
        }
        ExpectConsistent();
        EXPECT_LT(movesLeft, grid->moves / 2) << "most of the moves were played";
        for (const CellInfo& cell : grid->cellsGrid) {
            if (!cell.isHole()) {
                EXPECT_NE(cell.content(), nullptr) << "cell " << cell.x << "," << cell.y << " left empty";
            }
        }
        events.clear();
    }
}

}  // namespace
}  // namespace Quorvel::testing
