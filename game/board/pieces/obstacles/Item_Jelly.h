#pragma once
// Jelly (type 56). A hit takes it off the board. After every move of a running match in which no
// jelly was destroyed, one jelly spreads: the jellies are tried in a random order and the first
// with a free neighbour (above, below, left or right: a playable cell, empty or holding a colour
// block) grows into one of them, and the level's jelly goal grows with it.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class ItemGrid;

class Item_Jelly : public Item_SimplePickable {
public:
    // Shared by every jelly of the process: one spread check per move, whichever jelly the board
    // serves first, and whether a jelly went since the last check.
    static inline engine::Ref<ItemGrid> processedGrid;
    static inline int64_t processedFrame = -1;
    static inline bool destroyedAnyJelly = false;

    engine::Ref<engine::Animator> animator;  // the grow-in of a new jelly, off at rest
    engine::Ref<engine::GameObject> particles;
    bool hasExtraZOrder = false;

    void Init() override;
    void OnExplode() override;
    void OnBoardUnlocked() override;
    void OnPlayerPlayed() override;
    // Animation event: the grow-in ended.
    void AnimationDone();
    bool OnAnimationEvent(const std::string& name) override;

private:
    bool Spread();
    void PlayGrowFrom(int dx, int dy);
    void SetExtraZOrder(bool on);
};

}  // namespace Quorvel
