#pragma once
// The double disco ball (type 19). It holds the whole board still for a moment, then clears every
// piece within 8 cells of its cell in square rings growing outwards, 60 ms apart. It destroys
// its object when it leaves the board.
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/time/Task.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_DiscoBall_Rainbow : public Item {
public:
    static constexpr double kHoldMs = 2000;
    static constexpr double kFirstRingMs = 100;
    static constexpr double kRingSpacingMs = 60;
    static constexpr double kEndMs = 200;
    static constexpr int kRings = 8;

    engine::Ref<engine::Animator> animator;

    void Suspend() override;
    // Reached through the base explosion: the spin and the rings.
    void OnExplode() override;
    engine::Task<> PlayExplodeEffect();

private:
    std::vector<engine::Ref<Item>> HoldBoard();
    void Release(const std::vector<engine::Ref<Item>>& held);
};

}  // namespace Quorvel
