#pragma once
// The read-only folder of game data (levels, config, scene texts). Its root is `assets/` beside
// the binary when there is one, else $QUORVEL_ASSETS, else the source tree's assets folder.
// Paths are relative to the root and may not climb out of it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Task.h"

namespace engine {

struct AssetReadResult {
    bool ok = false;
    std::string text;
    std::string error;  // set when !ok
};

class AssetFolder {
public:
    static std::filesystem::path Root();
    // Replaces the root (tests); an empty path goes back to finding it.
    static void SetRoot(std::filesystem::path root);
    // The root chosen from the binary's folder and the environment value (null when unset).
    static std::filesystem::path FindRoot(const std::filesystem::path& exeDir, const char* envRoot);

    // Null when the path is acceptable, else why not.
    static std::optional<std::string> CheckPath(std::string_view relative);

    static AssetReadResult ReadText(std::string_view relative);
    // Reads on a worker thread; the task polls once a frame (a world must be current) and gives
    // up after timeoutMs of game time (0: no limit). A read that is given up on finishes in the
    // background and is dropped.
    static Task<AssetReadResult> ReadTextAsync(std::string relative, double timeoutMs = 0);

private:
    static AssetReadResult ReadFile(const std::filesystem::path& root, const std::string& relative);
};

}  // namespace engine
