#pragma once
#include "engine/core/Scene.h"

namespace Quorvel {

// "Loader", the first scene: the services that live for the whole run, and the game starter.
void BuildLoaderScene(engine::Scene& scene);

}  // namespace Quorvel
