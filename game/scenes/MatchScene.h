#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace Quorvel {

// "MatchScene", the level: the board with the level files, the match controller, the display and
// the tool bar, the lock screen and the scene's dialogs, with the covered switch back to "Main".
void BuildMatchScene(engine::Scene& scene);

// The texts of the shipped level files levels/level_001.json, level_002.json, ... in number
// order, up to the first number that has no file.
std::vector<std::string> ReadShippedLevels();

}  // namespace Quorvel
