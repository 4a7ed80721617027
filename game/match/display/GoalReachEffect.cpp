/*
 * Plays a one-shot burst: Start scales the object up while its image fades to nothing, and the end
 * of the fade destroys the object.
 */
#include "game/match/display/GoalReachEffect.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

void GoalReachEffect::Start() {
    transform().setLocalScale({startScale, startScale, 1});
    engine::tween::DoScale(transform(), endScale, duration).SetEase(engine::Ease::OutCubic);
    engine::Ref<engine::GameObject> self(&gameObject());
    if (engine::Image* i = image.get()) {
        // The fade's callbacks hold refs and test them, since the image may be destroyed mid-fade.
        engine::Ref<engine::Image> target(i);
        engine::tween::DoFade(
            engine::Ref<engine::Object>(i), [target] { return target ? target->color.a : 0.0f; },
            [target](float a) {
                if (target) target->color.a = a;
            },
            0.0f, duration)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([self] {
                if (self) self->Destroy();
            });
    } else {
        // Without an image no fade would ever finish, so the object goes at once.
        gameObject().Destroy();
    }
}

}  // namespace Quorvel
