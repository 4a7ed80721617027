// The level bot on small boards whose right play is known: its taps go through the match's block
// picker and count as moves, it takes the group that serves the goals over a larger one (counting
// only what a blast of its colour picks), sets up a goal piece for the next move when no tap serves
// one now, takes the largest group when nothing serves them, and the match's own end decides what
// it reports; playing its best taps out in copies of the process ends no worse.
#include <gtest/gtest.h>

#include <optional>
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

// A board of placed blocks (2 blue, 3 red, 4 green, 5 yellow) with the given goals, one row unless
// `height` says more (the cells column by column, each from the bottom up).
std::string RowLevel(const std::string& cells, const std::string& goals, int moves, int height = 1) {
    const size_t width = engine::codec::ParseJson(cells)->size() / static_cast<size_t>(height);
    return R"({"level": 30, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "moves": )" + std::to_string(moves) + R"(, "startColorCount": 4, "colorCount": 4, "goals": )" + goals +
           R"(, "cells": )" + cells + "}";
}

PlayResult PlayText(const std::string& text, uint32_t seed = 1, Strategy strategy = Strategy::OneStep) {
    PlayOptions o;
    o.level = 30;
    o.levelText = text;
    o.seed = seed;
    o.strategy = strategy;
    return Play(o);
}

struct ChoiceCase {
    const char* name;
    std::string cells;
    std::string goals;
    int moves;
    Outcome outcome;
    int score;  // 10 a block taken
    int height = 1;
    int played = 1;  // moves the bot plays
    // What the one-step rule makes of the board, when it is not the look-ahead's outcome: the
    // generated levels were kept by what that rule wins, so it must stay as it is.
    std::optional<Outcome> oneStep = std::nullopt;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// One move each: the outcome and the score show which group the bot took.
class LevelBotChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelBotChoice, TakesTheGroupItsRuleNames) {
    const ChoiceCase& c = GetParam();
    const std::string text = RowLevel(c.cells, c.goals, c.moves, c.height);
    if (c.oneStep) {
        EXPECT_EQ(OutcomeName(PlayText(text).outcome), std::string(OutcomeName(*c.oneStep)));
    } else {
        SCOPED_TRACE("one step");
        const PlayResult one = PlayText(text);
        EXPECT_EQ(OutcomeName(one.outcome), std::string(OutcomeName(c.outcome))) << one.detail;
        EXPECT_EQ(one.score, c.outcome == Outcome::Won ? one.score : c.score);
    }
    const PlayResult r = PlayText(text, 1, Strategy::LookAhead);
    EXPECT_EQ(OutcomeName(r.outcome), std::string(OutcomeName(c.outcome))) << r.detail;
    EXPECT_EQ(r.movesGiven, c.moves);
    EXPECT_EQ(r.movesPlayed, c.played) << "each tap went through the block picker and cost a move";
    EXPECT_EQ(r.refusedTaps, 0);
    if (c.outcome == Outcome::Won) {
        EXPECT_EQ(r.movesLeft, c.moves - c.played);
        EXPECT_GE(r.stars, 1) << "the victory dialog showed its stars";
    } else {
        EXPECT_EQ(r.movesLeft, 0);
        EXPECT_EQ(r.stars, 0);
        EXPECT_EQ(r.score, c.score);
    }
    EXPECT_FALSE(r.goalsOpen.empty() && c.outcome != Outcome::Won);
    // Playing the look-ahead's taps out in copies of the process ends no worse, in the same moves.
    const PlayResult e = PlayText(text, 1, Strategy::Exact);
    EXPECT_EQ(OutcomeName(e.outcome), std::string(OutcomeName(c.outcome))) << e.detail;
    EXPECT_EQ(e.movesPlayed, c.played);
    EXPECT_EQ(e.refusedTaps, 0);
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
                   R"([{"type": 3, "count": 2}, {"type": 4, "count": 30}])", 1, Outcome::OutOfMoves, 30},
        // A red balloon between three blue and two red: only red picks it, the larger blue does not.
        ChoiceCase{"CountsOnlyTheColourThatPicksAPiece", "[2, 2, 2, 36, 3, 3]", R"([{"type": 57, "count": 1}])", 1,
                   Outcome::Won, 0, 1, 1, Outcome::OutOfMoves},
        // Two rows; the red balloon at the bottom right, three green touching it, a red pair on top of
        // a blue pair: taking the blue pair drops the red pair next to the balloon for the next move,
        // while the larger green group leaves it out of reach.
        //   top:    5 3 3 4 4
        //   bottom: 5 2 2 * 4
        ChoiceCase{"SetsUpAGoalPieceForTheNextMove", "[5, 5, 2, 3, 2, 3, 36, 4, 4, 4]", R"([{"type": 57, "count": 1}])",
                   2, Outcome::Won, 0, 2, 2, Outcome::OutOfMoves}),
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

// Shipped boards the look-ahead loses with these seeds: the win needs what only the real play
// shows (the refills, the specials a chain leaves, the obstacles' turns). Playing its best taps out
// in forked copies wins them, and the copies leave the real play as it was: the same seed plays
// the same game again, and its counts are the real play's own.
TEST(LevelBot, TheExactLookAheadWinsWhatTheCheapOneLoses) {
#if defined(__SANITIZE_ADDRESS__)
    // Minutes under the sanitizer; its sample of the hand-made levels plays the copies too.
    GTEST_SKIP() << "left to the release build";
#endif
    for (const auto& [level, seed] : {std::pair{40, 3u}, {38, 5u}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        PlayOptions o;
        o.level = level;
        o.seed = seed;
        o.strategy = Strategy::LookAhead;
        EXPECT_FALSE(Play(o).won());
        o.strategy = Strategy::Exact;
        const PlayResult a = Play(o);
        EXPECT_TRUE(a.won()) << OutcomeName(a.outcome) << " " << a.detail;
        EXPECT_EQ(a.movesPlayed, a.movesGiven - a.movesLeft);
        EXPECT_EQ(a.refusedTaps, 0);
        const PlayResult b = Play(o);
        EXPECT_EQ(b.outcome, a.outcome);
        EXPECT_EQ(b.movesLeft, a.movesLeft);
        EXPECT_EQ(b.score, a.score);
        EXPECT_EQ(b.frames, a.frames);
    }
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
