#pragma once
#include "engine/core/Scene.h"

namespace Quorvel {

// "MatchScene", the level. Until the match is built it is a plain screen with a "Home" button
// back to "Main" behind the scene's cover, and a "Try again" button that goes to "MatchLoader"
// through the plain switch, as the try-again dialog will.
void BuildMatchScene(engine::Scene& scene);

}  // namespace Quorvel
