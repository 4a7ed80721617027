#include "game/home/StarEarnAnimation.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/home/StarChestButton.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace tween = engine::tween;

void StarEarnAnimation::PlayAnimation(int count) {
    for (size_t k = 0; k < FlyingStars.size(); ++k) {
        engine::GameObject* star = FlyingStars[k].get();
        if (!star) continue;
        tween::Kill(engine::Ref<engine::Object>(star));
        star->SetActive(false);
        engine::GameObject* place = Stars[k].get();
        if (place) star->transform().setPosition(place->transform().position());
        if (engine::ParticleSystem* trail = StarParticles[k].get()) {
            trail->Stop(true);
            if (place) trail->transform().setPosition(place->transform().position());
        }
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("card_fly", 0.05f);
    for (size_t k = 0; k < static_cast<size_t>(count) && k < FlyingStars.size(); ++k) Launch(k);
}

void StarEarnAnimation::Launch(size_t k) {
    engine::GameObject* star = FlyingStars[k].get();
    engine::GameObject* target = starsTarget.get();
    if (!star || !target) return;
    auto self = engine::Ref<StarEarnAnimation>(this);
    // Each star waits its turn inside its own tween, so a new flight that kills it cancels the wait.
    tween::DoMove(star->transform(), target->transform().position(), kFlight)
        .SetDelay(kStagger * static_cast<float>(k))
        .SetEase(engine::Ease::InSine)
        .OnStart([self, k] {
            StarEarnAnimation* a = self.get();
            engine::GameObject* s = a ? a->FlyingStars[k].get() : nullptr;
            if (!s) return;
            s->SetActive(true);
            if (engine::ParticleSystem* trail = a->StarParticles[k].get()) {
                trail->Stop(true);
                trail->Play();
            }
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlayOneShotDelayed("star_chest_collect_" + std::to_string(k + 1), kSoundDelay, 0.05f);
        })
        .OnUpdate([self, k] {
            StarEarnAnimation* a = self.get();
            engine::GameObject* s = a ? a->FlyingStars[k].get() : nullptr;
            engine::ParticleSystem* trail = a ? a->StarParticles[k].get() : nullptr;
            if (s && trail) trail->transform().setPosition(s->transform().position());
        })
        .OnComplete([self, k] {
            StarEarnAnimation* a = self.get();
            if (!a) return;
            if (engine::GameObject* s = a->FlyingStars[k].get()) s->SetActive(false);
            if (engine::ParticleSystem* trail = a->StarParticles[k].get()) trail->Stop();
            if (StarChestButton* button = a->chestButton.get()) button->StarReachedToChest();
        });
}

}  // namespace Quorvel
