#include "game/board/pieces/spawners/Item_CarrotAndPotato.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_SelfCollected::Init() {
    Item::Init();
    if (engine::Animator* a = animator.get()) {
        a->setEnabled(true);
        a->Play(IntroState(), 0);
    }
    // It rises out of its maker and swells to full size while the entrance runs. The tweens set
    // their start when they first step: the board places the piece after Init, which puts the
    // content back on the piece.
    if (engine::GameObject* c = contentContainer.get()) {
        tween::Kill(engine::Ref<engine::Object>(c));
        c->transform().setLocalPosition({0, -kRise, 0});
        c->transform().setLocalScale({kStartScale, kStartScale, 1});
        engine::Ref<engine::GameObject> ref(c);
        const engine::Ref<engine::Object> target(c);
        tween::FromTo([ref] { return ref ? ref->transform().localPosition().y : 0.0f; },
                      [ref](float v) {
                          if (engine::GameObject* g = ref.get()) g->transform().setLocalPosition({0, v, 0});
                      },
                      -kRise, 0.0f, kRiseSeconds)
            .SetEase(engine::Ease::OutCubic)
            .SetTarget(target);
        tween::FromTo([ref] { return ref ? ref->transform().localScale().x : 1.0f; },
                      [ref](float v) {
                          if (engine::GameObject* g = ref.get()) g->transform().setLocalScale({v, v, 1});
                      },
                      kStartScale, 1.0f, kRiseSeconds)
            .SetEase(engine::Ease::OutCubic)
            .SetTarget(target);
    }
}

void Item_SelfCollected::Collect() {
    if (isSuspended || IsGone()) return;
    Suspend();
}

bool Item_Carrot::OnAnimationEvent(const std::string& name) {
    if (name != "CollectCarrot") return false;
    CollectCarrot();
    return true;
}

void Item_Potato::CollectPotato() {
    if (isSuspended || IsGone()) return;
    BoardSound::Play("item_potato_pick");
    Collect();
}

bool Item_Potato::OnAnimationEvent(const std::string& name) {
    if (name != "CollectPotato") return false;
    CollectPotato();
    return true;
}

}  // namespace Quorvel
