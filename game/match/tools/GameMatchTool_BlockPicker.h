#pragma once
// The default tool: a press and a release on the same board piece is a tap, and a tap that plays
// a move counts it. Taps count only while the level runs with moves left, no piece waits for the
// board to unlock and a running tutorial accepts the piece.
#include "engine/core/Ref.h"
#include "game/match/tools/GameMatchTool.h"

namespace Quorvel {

class GameMatchTool_BlockPicker : public GameMatchTool {
public:
    // The piece under the last accepted press. It is forgotten when the piece leaves the board: a
    // pooled piece comes back later as another piece, which a release must not play.
    engine::Ref<Item> pressedItem;

    void Start() override;
    void HandlePointer(bool isPressed, bool isReleased, bool isHeldDown, engine::Vec3 pointerPosition) override;
    void Close() override;
};

}  // namespace Quorvel
