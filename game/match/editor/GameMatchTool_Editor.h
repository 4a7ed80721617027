#pragma once
// The match's tool in edit mode. Placing pieces is not part of the game, so the tool takes no
// action on the pointer; it only stands as the current tool so that no other tool gets the taps.
#include "game/match/tools/GameMatchTool.h"

namespace Quorvel {

class GameMatchTool_Editor : public GameMatchTool {
public:
    void HandlePointer(bool, bool, bool, engine::Vec3) override {}
    void Close() override;
};

}  // namespace Quorvel
