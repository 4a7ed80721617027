// The level files the game ships: every one loads, settles and can be played until it is won or
// its moves run out without the board staying locked; its data keeps to the format, and together
// they show every piece the factory can make.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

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

// The levels played to their end here: every hand-made one (1-42) and every fiftieth generated one;
// the level bot's own test plays a spread of the rest through the match, and the soak plays them all.
bool PlayedHere(int number) { return number <= 42 || number % 50 == 0 || number == 601; }

class ShippedLevelsTest : public BoardTest {};

// Goal keys that no template stands for: the pieces of a group count for them (any coloured balloon
// or box), or a producer reports them (the ball box's balls, the bowling pins).
bool IsCountedGoalKey(int type) { return type == 57 || type == 58 || type == 84 || type == 88; }

TEST_F(ShippedLevelsTest, AtLeastFortyNumberedFromOneWithoutGaps) {
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 40u);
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
            EXPECT_TRUE(grid->itemFactory->GetItemPrefab(ToItemType(g.type)) || IsCountedGoalKey(g.type)) << "goal " << g.type;
            EXPECT_EQ(ToInt(GoalKeyOf(ToItemType(g.type))), g.type) << "goal " << g.type << " is counted under another key";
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
        // A tutorial may fix the colours of the blocks it points at, so the group it asks for is
        // there whatever the deal.
        for (int32_t v : info.cells)
            EXPECT_TRUE(v == 0 || v == 1 || IsBlockType(ToItemType(v))) << "no placed pieces but plain blocks yet";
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

// The cells of the largest group of touching blocks of one colour (the first found of the largest).
std::vector<Item*> LargestGroup(ItemGrid& grid) {
    std::vector<Item*> best, seen;
    for (int x = 0; x < grid.gridWidth; ++x)
        for (int y = 0; y < grid.gridHeight; ++y) {
            Item* start = grid.GetCell(x, y)->content();
            if (!start || !start->isBlock() || start->isLocked() || Contains(seen, start)) continue;
            std::vector<Item*> group;
            start->GetSameTypeCountAroundRecursive(start, group);
            seen.insert(seen.end(), group.begin(), group.end());
            if (group.size() >= 2 && group.size() > best.size()) best = group;
        }
    return best;
}

TEST_F(ShippedLevelsTest, TappingTheLargestGroupPlaysEveryLevelToItsEndAndTheBoardAlwaysComesToRest) {
    UseRealTemplates();
    int won = 0;
    for (const LevelFile& f : ShippedLevels()) {
        if (!PlayedHere(f.number)) continue;
        SCOPED_TRACE("level " + std::to_string(f.number));
        BoardRandom::SetClockSeedSource([n = f.number] { return static_cast<uint32_t>(n); });
        {
            LogRecorder log;
            Load(f.text, f.number);
            EXPECT_EQ(log.Warnings(), 0) << "every placed piece has a template and a place";
        }
        ASSERT_TRUE(Settle(30000)) << "after loading";
        ExpectConsistent();
        int movesLeft = grid->moves;
        while (movesLeft > 0 && !grid->AreGoalsCompleted() && Count("nomove") == 0) {
            std::vector<Item*> group = LargestGroup(*grid);
            bool played = false;
            if (!group.empty()) {
                played = Tap(group.front()->x, group.front()->y);
            } else {
                // No group left: a special is the only move.
                for (const auto& r : grid->gridItems)
                    if (Item* i = r.get(); !played && (IsSpecialType(i->itemType) || IsComboType(i->itemType))) played = Tap(i->x, i->y);
            }
            if (!played) break;
            --movesLeft;
            ASSERT_TRUE(Settle(30000)) << "after a move with " << movesLeft << " left";
            ASSERT_FALSE(grid->HasAnyWaitingItemForUnlockBoard());
        }
        ExpectConsistent();
        EXPECT_TRUE(movesLeft == 0 || grid->AreGoalsCompleted() || Count("nomove") > 0)
            << "stopped with " << movesLeft << " moves left and no tap to play";
        EXPECT_EQ(Join(FillableEmptyCells()), "") << "empty cells at the end";
        if (grid->AreGoalsCompleted()) ++won;
        events.clear();
    }
    EXPECT_GT(won, 0) << "the simple strategy wins some levels";
    RecordProperty("won", won);
}

// Pieces that no level places: each comes from a piece a level does place.
const std::map<int, std::vector<int>> kMadeBy = {
    {50, {49}},  // carrots from magician hats
    {60, {82}},  // potatoes from potato farms
    {86, {85}},  // honey from honey jars
};
// The two specials whose tap makes each combo.
std::vector<std::pair<int, int>> ComboParts(int combo) {
    const std::vector<int> rockets{8, 9};
    std::vector<std::pair<int, int>> out;
    auto pairs = [&out](const std::vector<int>& a, const std::vector<int>& b) {
        for (int x : a)
            for (int y : b) out.push_back({x, y});
    };
    if (combo == 17) pairs(rockets, rockets);
    else if (combo == 18) pairs({10}, {10});
    else if (combo == 19) pairs({11, 12, 13, 14, 15, 16}, {11, 12, 13, 14, 15, 16});
    else if (combo == 20) pairs(rockets, {10});
    else if (combo >= 21 && combo <= 26) pairs({combo - 10}, rockets);
    else if (combo >= 27 && combo <= 32) pairs({combo - 16}, {10});
    return out;
}

TEST_F(ShippedLevelsTest, EveryPieceTheFactoryMakesAppearsInALevel) {
    UseRealTemplates();
    std::set<int> placed;
    std::set<std::pair<int, int>> touching;
    for (const LevelFile& f : ShippedLevels()) {
        const LevelInfo info = LevelInfo::FromJson(*engine::codec::ParseJson(f.text), f.number);
        auto at = [&info](int x, int y) {
            if (x < 0 || y < 0 || x >= info.width || y >= info.height) return 0;
            return info.cells[static_cast<size_t>(x * info.height + y)];
        };
        for (int x = 0; x < info.width; ++x)
            for (int y = 0; y < info.height; ++y) {
                placed.insert(at(x, y));
                if (static_cast<size_t>(x * info.height + y) < info.extraItems.size())
                    placed.insert(info.extraItems[static_cast<size_t>(x * info.height + y)]);
                for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                    touching.insert({at(x, y), at(x + dx, y + dy)});
                    touching.insert({at(x + dx, y + dy), at(x, y)});
                }
            }
    }
    for (int t = 2; t < 2000; ++t) {
        if (!grid->itemFactory->GetItemPrefab(ToItemType(t))) continue;
        // Blocks come from the cells a level leaves to chance (0).
        bool shown = placed.count(t) > 0 || (IsBlockType(ToItemType(t)) && placed.count(0));
        if (auto it = kMadeBy.find(t); !shown && it != kMadeBy.end())
            for (int maker : it->second) shown = shown || placed.count(maker);
        for (const auto& parts : ComboParts(t)) shown = shown || touching.count(parts);
        EXPECT_TRUE(shown) << ItemTypeName(ToItemType(t)) << " (" << t << ") appears in no level";
    }
}

}  // namespace
}  // namespace Quorvel::testing
