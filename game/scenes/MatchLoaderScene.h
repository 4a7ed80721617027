#pragma once
#include "engine/core/Scene.h"

namespace Quorvel {

// "MatchLoader": a cover that brings the player into "MatchScene" again (a fresh level after
// "Try again").
void BuildMatchLoaderScene(engine::Scene& scene);

}  // namespace Quorvel
