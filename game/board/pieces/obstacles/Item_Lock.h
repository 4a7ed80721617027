#pragma once
// The lock (type 54). A hit opens a closed lock, a hit on an open lock takes it off the board.
// Once opened it stays open for the rest of that move and the whole next move, and closes when
// the board comes to rest after the next move unless it was hit again.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_Lock : public Item_SimplePickable {
public:
    engine::Ref<engine::Animator> animator;  // bool "Open"
    bool isOpened = false;
    bool justOpened = false;
    // The two looks the animator's states stand for.
    engine::Ref<engine::GameObject> closedLook, openLook;

    void Init() override;
    void OnExplode() override;
    void OnBoardUnlocked() override;
    void OnPlayerPlayed() override;

private:
    void SetOpen(bool open);
};

}  // namespace Quorvel
