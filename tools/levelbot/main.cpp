// levelbot: plays levels headless through the match scene, lays the border pieces of a level
// file, lists the piece types a level can place, and takes pictures of a running match.
//
//   levelbot play --level 50 [--file level.json] [--seeds 1,2,3] [--json] [--look-ahead | --exact]
//   levelbot borders level.json          (writes the file with its borders laid)
//   levelbot kinds
//   levelbot picture --level 200 --out shot.png [--after-moves 5] [--file level.json] [--look-ahead | --exact]
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/platform/Log.h"
#include "tools/levelbot/LevelBot.h"

namespace {

using namespace Quorvel;

// Reads the whole file in one go, in binary mode so the bytes arrive unchanged. It returns false
// only when the file cannot be opened, and then leaves `text` as it was; an empty file gives true
// and an empty text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Written beside the target and renamed over it, so a run stopped midway leaves the old file whole.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
    // The temporary name only adds a suffix to the target's path, which keeps both in one
    // directory: a rename cannot carry a file from one file system to another.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file that takes the target's
        // name is complete.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Stream writes are buffered, so a full disk may show up only at the flush. Returning here
        // skips the rename and the target keeps its old content; the temporary file stays behind.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // The overload with an error code reports a failed rename through the return value instead of
    // throwing.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// One play as an object for the --json output. The seed and the wall-clock seconds are passed in
// because PlayResult holds neither.
engine::codec::Json ResultJson(uint32_t seed, const LevelBot::PlayResult& r, double seconds) {
    return {{"seed", seed},           {"outcome", LevelBot::OutcomeName(r.outcome)},
            {"won", r.won()},         {"movesGiven", r.movesGiven},
            {"movesLeft", r.movesLeft}, {"movesPlayed", r.movesPlayed},
            {"stars", r.stars},       {"score", r.score},
            {"refusedTaps", r.refusedTaps}, {"frames", r.frames},     {"seconds", seconds},
            {"detail", r.detail},     {"goalsOpen", r.goalsOpen}};
}

}  // namespace

// Exit codes: 0 when the command did its work, 1 when a level could not start or a border run
// failed, 2 when an input file could not be read. Bad arguments end with the parser's own code.
int main(int argc, char** argv) {
    // No window and no sound device: the frames run unseen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 keeps a value already in the environment, so a caller can still choose
    // another driver for either variable.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    CLI::App cli{"levelbot: plays Quorvel levels headless"};
    // Exactly one subcommand must be given, so one of the branches below the parse runs.
    cli.require_subcommand(1);
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Show the game's log");

    // The parser writes straight into these variables, so they must outlive the parse, and an
    // option left out keeps the default set here.
    LevelBot::PlayOptions play;
    std::string file;
    std::vector<uint32_t> seeds{1, 2, 3};
    bool json = false;
    CLI::App* playCmd = cli.add_subcommand("play", "Play a level with several seeds");
    playCmd->add_option("--level", play.level, "The player's current level")->required()->check(CLI::Range(1, 100000));
    playCmd->add_option("--file", file, "A level file to play in that level's place")->check(CLI::ExistingFile);
    // The comma splits one argument into several seeds: "--seeds 4,7" replaces the default three
    // and gives two plays.
    playCmd->add_option("--seeds", seeds, "Seeds, one play each")->delimiter(',');
    playCmd->add_flag("--json", json, "One JSON object with every play");
    bool lookAhead = false, exact = false;
    playCmd->add_flag("--look-ahead", lookAhead, "Choose each tap by the board it leaves as well");
    playCmd->add_flag("--exact", exact, "Choose each tap by playing the best few to the end in copies of the process");

    std::string bordersFile;
    CLI::App* bordersCmd = cli.add_subcommand("borders", "Lay a level file's border pieces into it");
    bordersCmd->add_option("file", bordersFile, "The level file")->required()->check(CLI::ExistingFile);

    CLI::App* kindsCmd = cli.add_subcommand("kinds", "List the piece types a level can place");

    // The picture command has options of its own, so its level, seed and strategy never mix with
    // those of the play command.
    LevelBot::PlayOptions shot;
    std::string shotOut;
    CLI::App* pictureCmd = cli.add_subcommand("picture", "Play a level and take pictures of it");
    pictureCmd->add_option("--level", shot.level, "The player's current level")->required()->check(CLI::Range(1, 100000));
    pictureCmd->add_option("--out", shotOut, "PNG of the settled board")->required();
    pictureCmd->add_option("--after-moves", shot.pictureAfterMoves, "A second PNG after this many moves");
    pictureCmd->add_option("--seed", shot.seed, "The board's seed");
    std::string shotFile;
    pictureCmd->add_option("--file", shotFile, "A level file to play in that level's place")->check(CLI::ExistingFile);
    bool shotLookAhead = false, shotExact = false;
    pictureCmd->add_flag("--look-ahead", shotLookAhead, "Choose each tap by the board it leaves as well");
    pictureCmd->add_flag("--exact", shotExact, "Choose each tap by playing the best few to the end in copies of the process");

    // The macro returns from main on --help or on bad arguments. Before this line the variables
    // above hold only their defaults.
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetEnabled(verbose);

    if (*playCmd) {
        if (lookAhead) play.strategy = LevelBot::Strategy::LookAhead;
        // Tested second, so --exact wins when both flags are given.
        if (exact) play.strategy = LevelBot::Strategy::Exact;
        // Without --file the level text stays empty, which makes Play take the shipped file for
        // the level.
        if (!file.empty() && !ReadFile(file, play.levelText)) {
            std::cerr << "cannot read " << file << "\n";
            return 2;
        }
        engine::codec::Json all = {{"level", play.level}, {"plays", engine::codec::Json::array()}};
        bool anyFailed = false;
        // The same options serve each play; only the seed changes between them.
        for (uint32_t seed : seeds) {
            play.seed = seed;
            const auto start = std::chrono::steady_clock::now();
            const LevelBot::PlayResult r = LevelBot::Play(play);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A failed play is remembered but does not stop the seeds after it.
            anyFailed = anyFailed || r.outcome == LevelBot::Outcome::Failed;
            if (json) {
                all["plays"].push_back(ResultJson(seed, r, seconds));
            } else {
                std::cout << "level " << play.level << " seed " << seed << ": " << LevelBot::OutcomeName(r.outcome)
                          << ", moves left " << r.movesLeft << "/" << r.movesGiven << ", stars " << r.stars << ", score "
                          << r.score << ", " << r.frames << " frames in " << seconds << " s"
                          << (r.detail.empty() ? "" : " (" + r.detail + ")");
                for (const std::string& g : r.goalsOpen) std::cout << "; open: " << g;
                std::cout << "\n";
            }
        }
        // Printed once after the last seed, so the plays form a single JSON object.
        if (json) std::cout << all.dump() << "\n";
        // A lost level is still a valid result: Won, OutOfMoves, NoMove exits with 0, while Won,
        // Failed, Won exits with 1.
        return anyFailed ? 1 : 0;
    }
    if (*bordersCmd) {
        std::string text, error;
        if (!ReadFile(bordersFile, text)) {
            std::cerr << "cannot read " << bordersFile << "\n";
            return 2;
        }
        const std::string laid = LevelBot::WithGeneratedBorders(text, error);
        // An empty text is the error signal. The file has not been touched yet, so a level that
        // cannot be parsed stays as it was.
        if (laid.empty()) {
            std::cerr << bordersFile << ": " << error << "\n";
            return 1;
        }
        if (!WriteFileAtomically(bordersFile, laid)) {
            std::cerr << "cannot write " << bordersFile << "\n";
            return 1;
        }
        return 0;
    }
    if (*kindsCmd) {
        // type name width height fills-its-cells
        for (const LevelBot::PieceKind& k : LevelBot::PlaceableTypes())
            std::cout << k.type << " " << k.name << " " << k.width << " " << k.height << " " << (k.fillSpace ? 1 : 0) << "\n";
        return 0;
    }
    if (*pictureCmd) {
        // Setting this path is what asks Play for pictures; the play command leaves it empty.
        shot.picture = shotOut;
        if (!shotFile.empty() && !ReadFile(shotFile, shot.levelText)) {
            std::cerr << "cannot read " << shotFile << "\n";
            return 2;
        }
        if (shotLookAhead) shot.strategy = LevelBot::Strategy::LookAhead;
        if (shotExact) shot.strategy = LevelBot::Strategy::Exact;
        const LevelBot::PlayResult r = LevelBot::Play(shot);
        std::cout << "level " << shot.level << ": " << LevelBot::OutcomeName(r.outcome) << ", moves left " << r.movesLeft
                  << "/" << r.movesGiven << (r.detail.empty() ? "" : " (" + r.detail + ")") << "\n";
        return r.outcome == LevelBot::Outcome::Failed ? 1 : 0;
    }
    return 0;
}
