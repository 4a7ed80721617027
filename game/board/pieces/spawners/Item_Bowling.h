#pragma once
// Bowling (87) holds pins that fly out one by one when explosions reach it; each pin counts one
// `BowlingItem` (88) for the level's goal, and the piece goes once its last pin has dropped off
// the board. Blasts of blocks do not pick it. Once the BowlingItem goal is complete an explosion
// only plays its sound and the piece stays for the rest of the level.
//
// The bowling ball (89) is a one-hit obstacle for explosions: it is not picked by blasts either.
#include <vector>

#include "engine/core/Ref.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_Bowling : public Item {
public:
    std::vector<engine::Ref<engine::GameObject>> Items;        // the pins still standing
    std::vector<engine::Ref<engine::GameObject>> ItemsShadow;  // their shadows, index for index

    void Init() override;
    void Explode() override;
    // Leaves the board and destroys the object, pins and all: a bowling piece is never reused.
    void Suspend() override;

private:
    void OnPinFallen();
    int pinsInFlight_ = 0;
};

class Item_BowlingBall : public Item {
public:
    void OnExplode() override;
};

}  // namespace Quorvel
