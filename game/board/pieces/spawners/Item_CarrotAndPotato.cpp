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
    // It rises out of its maker and swells to full size while the entrance runs.
    if (engine::GameObject* c = contentContainer.get()) {
        tween::Kill(engine::Ref<engine::Object>(c));
        engine::Transform& t = c->transform();
        t.setLocalPosition({0, -kRise, 0});
        t.setLocalScale({kStartScale, kStartScale, 1});
        tween::DoLocalMove(t, {0, 0, 0}, kRiseSeconds).SetEase(engine::Ease::OutCubic);
        tween::DoScale(t, 1.0f, kRiseSeconds).SetEase(engine::Ease::OutCubic);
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
