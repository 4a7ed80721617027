#pragma once
// A player that needs no person: it starts the real match scene on one level, taps through the
// block picker as a finger would (a press and a release on the piece's place on the screen), and
// lets the match count the moves, the goals and the end of the level. Frames run at a fixed step
// with nothing drawn, unless a picture is asked for.
//
// Its choice, each time the board is at rest, follows one of two strategies (a running tutorial
// narrows it to what its step accepts):
// - one step: the tap that serves the open goals most, else the largest group. The generated
//   levels were kept by what this rule wins.
// - look-ahead: the tap that serves the open goals most, where a blast counts only the pieces its
//   colour picks, the fish and the balloon thrower count while their goal is short, a jelly taken
//   counts more (it stops the spread) and a special made where its blast will reach a piece only
//   specials reach counts one more; then the tap that leaves, once the board has fallen, the most
//   goal pieces touched by a group that can take them; then the most blocks taken in this tap and
//   the next.
// - exact: the look-ahead's best few taps are each played in a forked copy of the process, which
//   plays on with the look-ahead to the level's end; the tap whose play ends best is played (a win
//   with the most moves left, else the least of the goals left to do). Once a copy has won, the
//   bot repeats that play with no more copies. It never ends worse than the look-ahead would.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::LevelBot {

enum class Strategy { OneStep, LookAhead, Exact };

struct PlayOptions {
    int level = 1;  // the player's current level
    Strategy strategy = Strategy::OneStep;
    // The level file's text. Empty: the shipped file the match picks for `level`.
    std::string levelText;
    uint32_t seed = 1;  // deals the board and every later draw
    // Game seconds a board may take to come to rest after a tap before it counts as locked.
    double settleLimitSeconds = 30;
    // Pictures of the running match: `picture` after the level has loaded and settled, and one
    // more after `pictureAfterMoves` moves (0: none) beside it with the move count in its name.
    std::filesystem::path picture;
    int pictureAfterMoves = 0;
    int screenWidth = 540, screenHeight = 960;
};

enum class Outcome {
    Won,         // every goal reached; the victory dialog opened
    OutOfMoves,  // the moves ran out with goals open
    NoMove,      // the board had no possible move (the match offered to try again)
    Locked,      // the board did not come to rest in time after a tap
    Stuck,       // at rest with moves and open goals, but nothing the bot could tap
    Failed,      // the match did not start: no such level, or a file it cannot play
};
const char* OutcomeName(Outcome outcome);

struct PlayResult {
    Outcome outcome = Outcome::Failed;
    int movesGiven = 0;
    int movesLeft = 0;  // when the level ended (before the victory turns them into rockets)
    int movesPlayed = 0;
    int refusedTaps = 0;  // taps on a piece at rest that the match played no move for
    int stars = 0;  // as the victory dialog shows them; 0 unless won
    int score = 0;
    int64_t frames = 0;
    std::string detail;  // what went wrong, for a report
    std::vector<std::string> goalsOpen;  // "Pickable_Egg 3/6": still needed of the goal's count, at a loss

    bool won() const { return outcome == Outcome::Won; }
};

// Plays one level to its end in a world of its own, with a fresh player's save data in memory.
PlayResult Play(const PlayOptions& options);

// The shipped level files' numbers, 1 up to the first gap.
int ShippedLevelCount();

// Lays the border pieces the board's layout asks for into a level text (the outline of the board
// and of its holes) and returns the text with its "borders" replaced; empty with `error` set when
// the text is no level.
std::string WithGeneratedBorders(const std::string& levelText, std::string& error);

// A piece type the game can place on a board (one with a template) and its footprint.
struct PieceKind {
    int type = 0;
    std::string name;
    int width = 1, height = 1;
    bool fillSpace = true;  // false: an overlay over the piece in its cell
};
std::vector<PieceKind> PlaceableTypes();

}  // namespace Quorvel::LevelBot
