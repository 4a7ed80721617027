/*
 * Flies one to three stars to the chest and reports their landings. PlayAnimation clears what an
 * earlier flight left and plays the animator state for the count; that state's timed events come
 * back through OnAnimationEvent, which plays the card sounds and calls Launch star by star. Launch
 * moves the star by tween and calls StarReachedToChest on arrival. State and event names are built
 * from numbers in one place and matched or rebuilt in another, so they must change together.
 */
#include "game/home/StarEarnAnimation.h"

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "game/home/StarChestButton.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace tween = engine::tween;

namespace {
constexpr float kStagger = 0.25f;
constexpr float kFirstLaunch = 0.1f;
}  // namespace

std::shared_ptr<const engine::AnimatorController> StarEarnAnimation::FlightController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState({"Idle", 0.1f});
        for (int count = 1; count <= 3; ++count) {
            std::vector<engine::AnimationEvent> events;
            for (int k = 1; k <= count; ++k) {
                // Three stars leave at 0.1, 0.35 and 0.6 s, each with its card sound 0.05 s
                // earlier.
                const float launch = kFirstLaunch + kStagger * static_cast<float>(k - 1);
                events.push_back({launch - 0.05f, "PlayStar" + std::to_string(k) + "Sound"});
                events.push_back({launch, "Star_" + std::to_string(k) + "_Animation_Done"});
            }
            // With three stars the last leaves at 0.6 s, so the state ends kFlight after that,
            // just as the star is due to land.
            const float end = kFirstLaunch + kStagger * static_cast<float>(count - 1) + kFlight;
            events.push_back({end, "AnimationDone"});
            c->AddState({std::to_string(count) + "Star", end, false, events});
        }
        return c;
    }();
    return controller;
}

void StarEarnAnimation::PlayAnimation(int count) {
    // FlyingStars, Stars and StarParticles are read under the same index k, so they need matching
    // lengths.
    for (size_t k = 0; k < FlyingStars.size(); ++k) {
        engine::GameObject* star = FlyingStars[k].get();
        engine::GameObject* place = Stars[k].get();
        if (star) {
            // The old move has to go first, or it would keep pulling the star away from its
            // starting place.
            tween::Kill(engine::Ref<engine::Object>(star));
            star->SetActive(false);
            if (place) star->transform().setPosition(place->transform().position());
        }
        if (engine::ParticleSystem* trail = StarParticles[k].get()) {
            trail->Stop(true);
            if (place) trail->transform().setPosition(place->transform().position());
        }
    }
    // Drops the collect sounds that launches of an earlier flight still have waiting.
    CancelInvoke();
    gameObject().SetActive(true);
    if (engine::Animator* a = animator.get()) {
        a->Play(std::to_string(count) + "Star", 0);
        return;
    }
    // Without its animator the stars leave at once, so the chest still counts every one of them.
    engine::Log::Warning("StarEarnAnimation: no animator; the stars leave together");
    for (size_t k = 0; k < static_cast<size_t>(count) && k < FlyingStars.size(); ++k) Launch(k);
}

void StarEarnAnimation::PlayCardSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("card_fly", 0.05f);
}

void StarEarnAnimation::Launch(size_t k) {
    engine::GameObject* star = FlyingStars[k].get();
    engine::GameObject* target = starsTarget.get();
    if (!star || !target) {
        // A star that cannot fly still lands, or the chest would wait for it for ever.
        if (StarChestButton* button = chestButton.get()) button->StarReachedToChest();
        return;
    }
    if (engine::GameObject* place = Stars[k].get()) star->transform().setPosition(place->transform().position());
    star->SetActive(true);
    if (engine::ParticleSystem* trail = StarParticles[k].get()) {
        trail->Stop(true);
        trail->transform().setPosition(star->transform().position());
        trail->Play();
    }
    const std::string sound = "star_chest_collect_" + std::to_string(k + 1);
    // The sound name is copied into the call, since the local is gone when it runs kSoundDelay
    // later.
    Invoke("PlayStar" + std::to_string(k + 1) + "EarnSound", kSoundDelay, [sound] {
        if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(sound, 0.05f);
    });
    // The tween's callbacks hold a Ref instead of this, so a flight that outlives the component
    // ends without touching it.
    auto self = engine::Ref<StarEarnAnimation>(this);
    tween::DoMove(star->transform(), target->transform().position(), kFlight)
        .SetEase(engine::Ease::InSine)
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

bool StarEarnAnimation::OnAnimationEvent(const std::string& name) {
    for (int k = 1; k <= 3; ++k) {
        // Despite its name this event starts a flight: "Star_2_Animation_Done" launches the star
        // at index 1.
        if (name == "Star_" + std::to_string(k) + "_Animation_Done") {
            Launch(static_cast<size_t>(k - 1));
            return true;
        }
        if (name == "PlayStar" + std::to_string(k) + "Sound") {
            PlayCardSound();
            return true;
        }
    }
    if (name == "AnimationDone") {
        AnimationDone();
        return true;
    }
    return false;
}

}  // namespace Quorvel
