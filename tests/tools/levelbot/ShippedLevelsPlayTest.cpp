// The shipped levels, played by the level bot through the match scene with the first seeds the
// authoring script validated them with. Each test writes its table (level, wins/tries, moves left
// and stars on average over the wins) to its output.
//
// The build sets the sample (the sanitizer build plays fewer) and variables of the same names
// override it: QUORVEL_LEVELS_FIRST of the first ten, QUORVEL_LEVELS_SPREAD levels of the
// generated range, QUORVEL_LEVELS_SEEDS tries each; every QUORVEL_LEVELS_HANDMADE_STEP-th
// hand-made one after the first ten, with up to QUORVEL_LEVELS_HANDMADE_TRIES tries until a win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelbot/LevelBot.h"

namespace Quorvel::LevelBot {
namespace {

constexpr int kLastLevel = 601;  // the match replays one of the first 601 files past level 600
constexpr int kFirstGenerated = 43;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}
#define QUORVEL_SAMPLE(name) EnvInt(#name, name)
int Seeds() { return QUORVEL_SAMPLE(QUORVEL_LEVELS_SEEDS); }

struct LevelRow {
    int level = 0;
    std::vector<PlayResult> plays;

    int wins() const {
        int n = 0;
        for (const PlayResult& r : plays) n += r.won();
        return n;
    }
    double Average(int PlayResult::*field) const {
        double sum = 0;
        for (const PlayResult& r : plays)
            if (r.won()) sum += r.*field;
        return wins() ? sum / wins() : 0;
    }
    // The first play that ended in a way no level may end: a board that stays locked, a board the
    // bot cannot play although moves and goals are left, a file the match cannot start.
    const PlayResult* Broken() const {
        for (const PlayResult& r : plays)
            if (r.outcome == Outcome::Locked || r.outcome == Outcome::Stuck || r.outcome == Outcome::Failed) return &r;
        return nullptr;
    }
};

// How a level is played: with which of the bot's strategies, how many tries, and whether the tries
// stop at the first win.
struct Tries {
    int count = 1;
    Strategy strategy = Strategy::OneStep;
    bool untilWon = false;
};

LevelRow PlayLevel(int level, const Tries& tries) {
    LevelRow row;
    row.level = level;
    for (int seed = 1; seed <= tries.count; ++seed) {
        PlayOptions o;
        o.level = level;
        o.seed = static_cast<uint32_t>(seed);
        o.strategy = tries.strategy;
        row.plays.push_back(Play(o));
        if (tries.untilWon && row.plays.back().won()) break;
    }
    return row;
}

std::vector<LevelRow> PlayAndPrint(const std::vector<int>& levels, const char* title, const Tries& tries) {
    std::vector<LevelRow> rows;
    std::ostringstream table;
    table << title << "\nlevel  wins/tries  moves left  stars  outcomes\n";
    for (int level : levels) {
        rows.push_back(PlayLevel(level, tries));
        const LevelRow& r = rows.back();
        table << std::setw(5) << level << "  " << std::setw(5) << r.wins() << "/" << std::left << std::setw(4)
              << r.plays.size() << std::right << "  " << std::setw(10) << std::fixed << std::setprecision(1)
              << r.Average(&PlayResult::movesLeft) << "  " << std::setw(5) << r.Average(&PlayResult::stars) << "  ";
        for (const PlayResult& p : r.plays) table << OutcomeName(p.outcome) << (&p == &r.plays.back() ? "" : ", ");
        table << "\n";
    }
    std::cout << table.str() << std::flush;
    return rows;
}

std::string Describe(const LevelRow& row, const PlayResult& r, bool exact = false) {
    std::string open;
    for (const std::string& g : r.goalsOpen) open += " " + g;
    return "level " + std::to_string(row.level) + " seed " + std::to_string(&r - row.plays.data() + 1) + ": " +
           OutcomeName(r.outcome) + (r.detail.empty() ? "" : " (" + r.detail + ")") + (open.empty() ? "" : "; open:" + open) +
           "\nreplay: levelbot play --level " + std::to_string(row.level) + " --seeds " +
           std::to_string(&r - row.plays.data() + 1) + (exact ? " --exact" : "");
}

TEST(ShippedLevels, ThereAreAsManyFilesAsTheMatchReplays) { EXPECT_EQ(ShippedLevelCount(), kLastLevel); }

TEST(ShippedLevels, TheFirstTenAreWonInEveryTryWithMovesToSpare) {
    std::vector<int> levels;
    for (int n = 1; n <= std::min(10, QUORVEL_SAMPLE(QUORVEL_LEVELS_FIRST)); ++n) levels.push_back(n);
    for (const LevelRow& row : PlayAndPrint(levels, "the first ten", {Seeds()})) {
        for (const PlayResult& r : row.plays) {
            EXPECT_TRUE(r.won()) << Describe(row, r);
            // A gentle start: at least a fifth of the moves are still there at the end.
            EXPECT_GE(r.movesLeft * 5, r.movesGiven) << Describe(row, r);
        }
    }
}

// Generated levels, evenly spread from the first to the last: each was kept only when the bot
// won it, so a level never won now is a level or a game that changed. The spread is played in
// four parts that run side by side.
constexpr int kSpreadParts = 4;
class ShippedSpread : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSpread, IsWonAndNeverLocks) {
    const int spread = std::max(2, QUORVEL_SAMPLE(QUORVEL_LEVELS_SPREAD));
    std::vector<int> levels;
    for (int i = GetParam(); i < spread; i += kSpreadParts) {
        const int n = kFirstGenerated + static_cast<int>((static_cast<long>(kLastLevel - kFirstGenerated) * i) / (spread - 1));
        if (levels.empty() || levels.back() != n) levels.push_back(n);
    }
    if (levels.empty()) GTEST_SKIP() << "a spread of " << spread << " has no part " << GetParam();
    for (const LevelRow& row : PlayAndPrint(levels, "generated levels", {Seeds()})) {
        if (const PlayResult* broken = row.Broken()) ADD_FAILURE() << Describe(row, *broken);
        EXPECT_GT(row.wins(), 0) << "level " << row.level << " is never won in " << row.plays.size() << " tries";
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, ShippedSpread, ::testing::Range(0, kSpreadParts),
                         [](const auto& info) { return "part" + std::to_string(info.param + 1); });

// The hand-made levels after the first ten bring in the obstacles one by one. The bot plays them
// with its exact look-ahead, and each must be won in its tries and never lock: a later level may be
// hard, never impossible. The tries stop at the first win, so a hard level costs more tries than an easy one.
// They are played in four parts that run side by side.
constexpr int kHandMadeParts = 4;
constexpr int kFirstAfterTheFirstTen = 11;

class HandMadeLevels : public ::testing::TestWithParam<int> {};

TEST_P(HandMadeLevels, AreWonInTheirTriesAndNeverLock) {
    const int step = QUORVEL_SAMPLE(QUORVEL_LEVELS_HANDMADE_STEP);
    std::vector<int> levels;
    int i = 0;
    for (int n = kFirstAfterTheFirstTen; n < kFirstGenerated; n += step, ++i)
        if (i % kHandMadeParts == GetParam()) levels.push_back(n);
    if (levels.empty()) GTEST_SKIP() << "a step of " << step << " leaves part " << GetParam() + 1 << " no level";
    const Tries tries{QUORVEL_SAMPLE(QUORVEL_LEVELS_HANDMADE_TRIES), Strategy::Exact, true};
    for (const LevelRow& row : PlayAndPrint(levels, "hand-made levels", tries)) {
        if (const PlayResult* broken = row.Broken()) ADD_FAILURE() << Describe(row, *broken, true);
        EXPECT_GT(row.wins(), 0) << "level " << row.level << " is never won in " << row.plays.size()
                                 << " tries\n" << Describe(row, row.plays.back(), true);
    }
}

INSTANTIATE_TEST_SUITE_P(AfterTheFirstTen, HandMadeLevels, ::testing::Range(0, kHandMadeParts),
                         [](const auto& info) { return "part" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace Quorvel::LevelBot
