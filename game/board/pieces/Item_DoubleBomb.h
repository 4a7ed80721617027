#pragma once
// The double bomb (type 18): two bombs merged. It locks the 7 x 7 square around it at once, grows
// in while its fuse burns, shakes, and only when the fuse animation has finished blasts the
// square; bombs inside go off at once. It destroys its object after a short hold.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/time/Task.h"
#include "engine/tween/AnimationCurve.h"
#include "game/board/Item.h"
#include "game/board/PauseTokenSource.h"

namespace Quorvel {

class Item_DoubleBomb : public Item, public engine::AnimationEventReceiver {
public:
    static constexpr double kHoldMs = 700;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kShakeSeconds = 1;

    // The fuse gate the blast waits at; open until the piece goes off.
    std::shared_ptr<PauseTokenSource> pauseToken = PauseTokenSource::Create(false);
    engine::AnimationCurve ScaleInCurve;  // easing of the content's grow-in

    // The content starts at scale 0 and grows in with the fuse.
    void Start() override;
    // A fuse still burning when the scene ends is opened, so the blast's task ends with the piece.
    void OnDestroy() override;
    // Reached through the base explosion right after creation.
    void OnExplode() override;

    // Events of the fuse animation.
    void OnRopeAnimationStarted();
    void OnRopeAnimationFinished();
    bool OnAnimationEvent(const std::string& name) override;

    engine::Task<> DestroyNearItems(PauseToken pauseTokenAfterLock);
    // The square of doubleBombExplodeRange around the piece, gathered as a bomb gathers its own.
    std::vector<Item*> GetNearItems();
};

}  // namespace Quorvel
