#pragma once
// The game's built-in scenes: the only names a scene switch can load.
#include "engine/core/World.h"

namespace Quorvel {

// Registers "Loader", "SplashScreen", "Main", "MatchScene" and "MatchLoader".
void RegisterGameScenes(engine::World& world);
// The scene the program opens with.
const char* FirstSceneName();

}  // namespace Quorvel
