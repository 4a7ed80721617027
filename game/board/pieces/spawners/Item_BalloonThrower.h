#pragma once
// The balloon thrower (96) throws a balloon onto a random colour block whenever a blast next to
// it picks it or an explosion hits it, as long as the balloon goal needs more balloons than stand
// on the board or are in the air. The block under a balloon in flight is held; when the balloon
// lands the block leaves the board (counted like any removal) and a balloon (34) takes its cell.
// A block that is busy (held by an effect, merging, falling or already under a balloon) is not
// aimed at: a balloon landing on a cell a merge has just filled would replace the new special.
// The thrower never leaves the board.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_BalloonThrower : public Item_SimplePickable {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> BalloonStartPosition;
    std::string LeftSideBalloonPrefab, RightSideBalloonPrefab;  // thrown-object templates
    engine::Ref<engine::ParticleSystem> balloonParticle;
    bool isRightSide = false;
    // Balloons in the air, shared by every thrower; reset whenever a thrower is initialised.
    static inline int pendingBalloonCount = 0;

    static constexpr float kGrowSeconds = 0.5f;

    // A thrower in the right half of the board faces left.
    void Start() override;
    void Init() override;
    // A hit throws like a pick; the thrower itself never explodes.
    void Explode() override { OnPicked(); }
    void OnExplode() override {}
    void OnPicked() override;

private:
    void Land(engine::Ref<Item> block, engine::Ref<engine::GameObject> balloon);
};

}  // namespace Quorvel
