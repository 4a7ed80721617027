#pragma once
// The hammer booster's effect: it flies to one piece, smashes it at the blow of its animation and
// flies off. The piece is locked from the aim to the blow, so nothing else takes it meanwhile.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

namespace Quorvel {

class Item;
class ItemGrid;

class Hammer : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr float kFlySeconds = 1;
    static constexpr float kExitY = -10;

    engine::Ref<ItemGrid> itemGrid;
    engine::Ref<engine::Animator> animator;  // "PlayHit" starts the blow
    int x = -1000, y = -1000;                // the target cell

    // What the board does for the hammer booster: a hammer from its factory under its piece
    // container, aimed from `startPosition` (a world point). False when nothing happened; the
    // hammer is then gone.
    static bool Create(ItemGrid& grid, int x, int y, engine::Vec3 startPosition);

    // False, destroying the hammer, when the cell holds no piece or a locked one.
    bool Hit(int x, int y, engine::Vec3 start);
    // The blow: the piece it locked goes, if it is still on the board.
    void OnHit();
    void OnHitAnimationFinished();
    void DestroySelf();
    bool OnAnimationEvent(const std::string& name) override;

private:
    engine::Ref<Item> target_;
};

}  // namespace Quorvel
