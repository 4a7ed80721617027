#pragma once
// Puts a playable board together on an object: the board, its piece factory filled from the
// catalogue, and the containers for pieces and border pieces. The match scene, tests, benchmarks
// and the level-file fuzzer all build their board this way.
#include "engine/core/GameObject.h"
#include "game/board/GameConfig.h"

namespace Quorvel {

class ItemGrid;

class BoardSetup {
public:
    static ItemGrid& Build(engine::GameObject& root, const GameConfig& config);
};

}  // namespace Quorvel
