#pragma once
// The boxing glove booster's effect: a fist on a scissor arm punches through a whole row from the
// left, smashing each piece as it reaches the piece's column, waits, and draws back. The row is
// locked and held in place until the arm is back, then the board falls and refills.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/helps/BoosterPath.h"

namespace Quorvel {

class ItemGrid;

class BoxingGlove : public engine::Component {
public:
    static constexpr float kPunchSeconds = 0.4f;
    static constexpr float kWaitSeconds = 0.6f;
    static constexpr float kBackSeconds = 0.4f;
    static constexpr int kFirstKey = -5;

    // One scissor joint of the arm: two bars crossing at its centre.
    struct BoneInfo {
        engine::Ref<engine::GameObject> part1;
        engine::Ref<engine::GameObject> part2;
    };

    engine::Ref<ItemGrid> itemGrid;
    int x = -1000, y = -1000;
    std::vector<BoneInfo> Parts;
    float startPosition = 0;  // board x where the arm is anchored
    float endOffset = 0;      // from the glove's position to the arm's end
    float partsBaseSpacing = 0.3f;

    // What the board does for the boxing glove booster (see Hammer::Create).
    static bool Create(ItemGrid& grid, int x, int y, float startPosition);
    // False, destroying the glove, when the cell holds no piece or the row holds a locked one.
    bool Hit(int x, int y, float start);
    void DestroySelf();
    // Spreads the arm's joints evenly between its anchor and the glove; they fold like a scissor
    // as the spacing leaves its rest value. An arm of fewer than two joints or with no rest
    // spacing cannot be laid out and stays as it is.
    void Reposition();
    void LateUpdate() override { Reposition(); }

private:
    void OnPunch();
    void OnBack();
    BoosterPath path_;
};

}  // namespace Quorvel
