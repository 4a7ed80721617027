#pragma once
// "StartupError": what a copy of the game that must not start shows instead of the game (another
// copy already runs on the same data folder). One error box with the reason; confirming or
// closing it quits. Nothing of the player's data is touched.
#include <string>

#include "engine/core/World.h"

namespace Quorvel {

inline constexpr const char* kStartupErrorSceneName = "StartupError";

// Registers the scene with this message (the game's scenes and templates must be registered).
void RegisterStartupErrorScene(engine::World& world, std::string message);

}  // namespace Quorvel
