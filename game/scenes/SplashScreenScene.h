#pragma once
#include "engine/core/Scene.h"

namespace Quorvel {

// "SplashScreen": the splash cover, which takes the player into "Main". It holds no services, so a
// restart can load it directly.
void BuildSplashScreenScene(engine::Scene& scene);

}  // namespace Quorvel
