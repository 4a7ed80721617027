/*
 * Plays the exit of a thrown object as tweens that run side by side: drift, growth and optional
 * turn take one second, as long as the 0.3 hop and 0.7 drop together.
 */
#include "game/board/pieces/spawners/FlyOut.h"

#include "engine/tween/Tweens.h"
#include "game/board/ItemRendererOrderManager.h"

namespace Quorvel {

namespace tween = engine::tween;

void FlyOut::Launch(engine::GameObject& thing, engine::GameObject* shadow) const {
    if (shadow) shadow->SetActive(false);
    // From the content up to the piece's root: the grandparent.
    if (engine::GameObject* content = thing.parent())
        if (engine::GameObject* root = content->parent()) thing.SetParent(root, true);
    for (ItemRendererOrderManager* order : thing.GetComponentsInChildren<ItemRendererOrderManager>(true))
        order->extraValue += orderLift;

    engine::Transform& t = thing.transform();
    tween::DoMoveX(t, sideways, kSeconds).SetRelative().SetEase(engine::Ease::Linear);
    tween::DoScale(t, kEndScale, kSeconds).SetEase(engine::Ease::Linear);
    if (turnDegrees != 0) tween::DoLocalRotate(t, turnDegrees, kSeconds).SetEase(engine::Ease::Linear);

    engine::Ref<engine::GameObject> ref(&thing);
    auto drop = tween::Sequence();
    drop.Append(tween::DoMoveY(t, 1.0f, kHopSeconds).SetRelative().SetEase(engine::Ease::OutCubic));
    // The hop is relative but the drop ends at a fixed height, so objects from every row finish at
    // the same level.
    drop.Append(tween::DoMoveY(t, kDropToY, kDropSeconds).SetEase(engine::Ease::InCubic));
    drop.SetTarget(engine::Ref<engine::Object>(&thing));
    // Copies `fallen` and holds the object by Ref, so the callback still works after this FlyOut
    // has gone out of scope.
    drop.OnComplete([ref, fallen = fallen] {
        if (engine::GameObject* g = ref.get()) g->SetActive(false);
        if (fallen) fallen();
    });
}

}  // namespace Quorvel
