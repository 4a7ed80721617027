#pragma once
// The bubble (type 33): an overlay on another piece's cell that does not take the cell. It pops
// when a piece of type 2-32 (a colour block, a special or a combo) leaves the board at its cell,
// once its intro has played and while no effect holds it; a piece merely falling away leaves it.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_Bubble : public Item, public engine::AnimationEventReceiver {
public:
    engine::Ref<engine::Animator> animator;  // the intro, off at rest
    bool isListening = false;                // subscribed to the board's onItemSuspended
    bool isIntroDone = true;

    void OnDestroy() override;
    void Init() override;
    void Suspend() override;
    void OnExplode() override;

    // Played when the board places the bubble over a random block.
    void PlayIntro();
    void IntroDone();
    bool OnAnimationEvent(const std::string& name) override;

private:
    void OnItemSuspended(Item* item);
    void StopListening();
    engine::Connection suspendedConnection_;
};

}  // namespace Quorvel
