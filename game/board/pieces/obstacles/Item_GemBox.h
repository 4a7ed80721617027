#pragma once
// The gem box (type 55; 61 is one that starts open). Every move it opens or closes; a hit while
// it is open takes it off the board, a hit while it is closed does nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_GemBox : public Item_SimplePickable {
public:
    engine::Ref<engine::Animator> animator;  // bool "Open"
    bool isOpened = false;
    // The two looks the animator's states stand for.
    engine::Ref<engine::GameObject> closedLook, openLook;

    // Closed; a 61 starts open (also when it comes back from the pool).
    void Init() override;
    void OnExplode() override;
    void OnBoardUnlocked() override;
    void OnPlayerPlayed() override;

private:
    void SetOpen(bool open);
};

}  // namespace Quorvel
