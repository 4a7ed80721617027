// The level bot on small boards whose right play is known: its taps go through the match's block
// picker and count as moves, it takes the group that serves the goals over a larger one, it takes
// the largest group when nothing serves them, and the match's own end decides what it reports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/codec/Json.h"
#include "engine/platform/AssetFolder.h"
#include "game/board/Item.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "tools/levelbot/LevelBot.h"

namespace Quorvel::LevelBot {
namespace {

// A one-row board of placed blocks (2 blue, 3 red, 4 green, 5 yellow) with the given goals.
std::string RowLevel(const std::string& cells, const std::string& goals, int moves) {
    const size_t width = engine::codec::ParseJson(cells)->size();
    return R"({"level": 30, "width": )" + std::to_string(width) + R"(, "height": 1, "moves": )" + std::to_string(moves) +
           R"(, "startColorCount": 4, "colorCount": 4, "goals": )" + goals + R"(, "cells": )" + cells + "}";
}

PlayResult PlayText(const std::string& text, uint32_t seed = 1) {
    PlayOptions o;
    o.level = 30;
    o.levelText = text;
    o.seed = seed;
    return Play(o);
}

struct ChoiceCase {
    const char* name;
    std::string cells;
    std::string goals;
    int moves;
    Outcome outcome;
    int score;  // 10 a block taken
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// One move each: the outcome and the score show which group the bot took.
class LevelBotChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelBotChoice, TakesTheGroupItsRuleNames) {
    const ChoiceCase& c = GetParam();
    const PlayResult r = PlayText(RowLevel(c.cells, c.goals, c.moves));
    EXPECT_EQ(OutcomeName(r.outcome), std::string(OutcomeName(c.outcome))) << r.detail;
    EXPECT_EQ(r.movesGiven, c.moves);
    EXPECT_EQ(r.movesPlayed, 1) << "the tap went through the block picker and cost a move";
    EXPECT_EQ(r.refusedTaps, 0);
    if (c.outcome == Outcome::Won) {
        EXPECT_EQ(r.movesLeft, c.moves - 1);
        EXPECT_GE(r.stars, 1) << "the victory dialog showed its stars";
    } else {
        EXPECT_EQ(r.movesLeft, 0);
        EXPECT_EQ(r.stars, 0);
        EXPECT_EQ(r.score, c.score);
    }
    EXPECT_FALSE(r.goalsOpen.empty() && c.outcome != Outcome::Won);
}

INSTANTIATE_TEST_SUITE_P(
    SmallBoards, LevelBotChoice,
    ::testing::Values(
        // Four green against three red, the goal red: only the smaller group wins in one move.
        ChoiceCase{"ServesTheGoalOverALargerGroup", "[4, 4, 4, 4, 2, 3, 3, 3]", R"([{"type": 3, "count": 3}])", 1,
                   Outcome::Won, 0},
        // Nothing on the board serves yellow: the largest group, four green, goes (40 points).
        ChoiceCase{"ElseTakesTheLargestGroup", "[3, 3, 3, 2, 4, 4, 4, 4]", R"([{"type": 5, "count": 5}])", 1,
                   Outcome::OutOfMoves, 40},
        // Four red serve a red goal of two only twice: three green for a goal of thirty serve more.
        ChoiceCase{"CountsOnlyWhatAGoalStillNeeds", "[3, 3, 3, 3, 2, 4, 4, 4]",
                   R"([{"type": 3, "count": 2}, {"type": 4, "count": 30}])", 1, Outcome::OutOfMoves, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// A tutorial step that accepts one cell only: the bot taps what the step points at, not what its
// own rule would take, and goes back to its rule once the step is over.
TEST(LevelBot, FollowsATutorialStepThatPointsAtOnePiece) {
    // Red would win at once; the level's lesson points at the green group at the left end.
    std::string text = RowLevel("[4, 4, 4, 4, 2, 3, 3, 3]", R"([{"type": 3, "count": 3}])", 2);
    text.pop_back();
    text += R"(, "tutorial": {"id": 30, "steps": [{"name": "Blast", "type": 7, "items": [{"x": 0, "y": 0}],)"
            R"( "showHand": true, "handPosition": {"x": 0, "y": 0}}]}})";
    const PlayResult r = PlayText(text);
    EXPECT_EQ(r.outcome, Outcome::Won) << r.detail;
    EXPECT_EQ(r.movesPlayed, 2) << "the step's tap, then the red group";
    EXPECT_EQ(r.score, 70) << "four green for the lesson, then three red";
}

TEST(LevelBot, PlaysUntilTheMatchRunsOutOfMovesAndCountsEveryMove) {
    // Red groups everywhere but far too many red asked for.
    const std::string cells = "[3, 3, 2, 2, 4, 4, 5, 5, 3, 3, 2, 2]";
    const PlayResult r = PlayText(RowLevel(cells, R"([{"type": 3, "count": 500}])", 3));
    EXPECT_EQ(r.outcome, Outcome::OutOfMoves) << r.detail;
    EXPECT_EQ(r.movesPlayed, 3);
    EXPECT_EQ(r.movesLeft, 0);
    ASSERT_EQ(r.goalsOpen.size(), 1u);
    EXPECT_NE(r.goalsOpen[0].find("RedBlock"), std::string::npos) << r.goalsOpen[0];
}

TEST(LevelBot, TheSameSeedPlaysTheSameGame) {
    PlayOptions o;
    o.level = 5;
    o.seed = 4;
    const PlayResult a = Play(o);
    const PlayResult b = Play(o);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.movesLeft, b.movesLeft);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.frames, b.frames);
}

TEST(LevelBot, ALevelTextThatIsNoLevelFailsWithItsReason) {
    for (const char* text : {"not json", "[1, 2, 3]", "{\"level\": 3, \"width\": 0"}) {
        SCOPED_TRACE(text);
        const PlayResult r = PlayText(text);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_NE(r.detail.find("not a JSON object"), std::string::npos) << r.detail;
    }
    PlayOptions beyond;
    beyond.level = 1;
    beyond.levelText = "{}";
    EXPECT_EQ(Play(beyond).outcome, Outcome::Failed) << "an empty object has no board";
}

// The borders a hand-made level ships with are what the tool lays for its layout, holes and all.
TEST(LevelBot, LaysTheBordersTheShippedLayoutsHave) {
    auto key = [](const engine::codec::Json& b) {
        return std::make_tuple(b["type"].get<int>(), b["x"].get<double>(), b["y"].get<double>(), b["width"].get<double>(),
                               b["height"].get<double>());
    };
    for (const char* file : {"levels/level_001.json", "levels/level_004.json", "levels/level_022.json"}) {
        SCOPED_TRACE(file);
        const auto read = engine::AssetFolder::ReadText(file);
        ASSERT_TRUE(read.ok) << read.error;
        engine::codec::Json shipped = *engine::codec::ParseJson(read.text);
        engine::codec::Json bare = shipped;
        bare.erase("borders");
        std::string error;
        const std::string laid = WithGeneratedBorders(bare.dump(), error);
        ASSERT_FALSE(laid.empty()) << error;
        const engine::codec::Json out = *engine::codec::ParseJson(laid);
        std::multiset<decltype(key(out))> want, got;
        for (const auto& b : shipped["borders"]) want.insert(key(b));
        for (const auto& b : out["borders"]) got.insert(key(b));
        EXPECT_EQ(got, want);
        EXPECT_EQ(out["cells"], shipped["cells"]) << "the rest of the file is kept";
        EXPECT_EQ(out["goals"], shipped["goals"]);
    }
    std::string error;
    EXPECT_TRUE(WithGeneratedBorders("{\"width\": 3", error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(LevelBot, KnowsThePiecesTheGameCanPlaceAndTheirFootprints) {
    const std::vector<PieceKind> kinds = PlaceableTypes();
    auto find = [&](int type) -> const PieceKind* {
        for (const PieceKind& k : kinds)
            if (k.type == type) return &k;
        return nullptr;
    };
    ASSERT_NE(find(2), nullptr);
    const PieceKind* farm = find(82);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->width, 2);
    EXPECT_EQ(farm->height, 2);
    const PieceKind* bubble = find(33);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->fillSpace) << "an overlay";
    EXPECT_EQ(find(1), nullptr) << "a hole is no piece";
    EXPECT_EQ(find(58), nullptr) << "the coloured-box goal key has no template";
}

}  // namespace
}  // namespace Quorvel::LevelBot
