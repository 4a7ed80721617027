#pragma once
#include "engine/core/Scene.h"

namespace Quorvel {

// "Main", the home scene. Until the home controller exists it places what that controller would
// create (the wallet, when none is registered) beside the heart producer, and a plain home screen
// whose "Play" button switches to "MatchScene" behind the scene's cover.
void BuildMainScene(engine::Scene& scene);

}  // namespace Quorvel
