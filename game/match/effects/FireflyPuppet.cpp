/*
 * Moves the mascot's parts by formula instead of by recorded clips. Each LateUpdate reads the
 * animator's state name and progress, and Pose turns them into offsets, angles, colours and
 * sprites. Pose starts from the idle values on every call and lets the state alter them, so
 * nothing is carried over from the state before.
 */
#include "game/match/effects/FireflyPuppet.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/match/effects/EffectArt.h"

namespace Quorvel {

namespace {

constexpr float kPi = 3.14159265f;

void Place(engine::GameObject* go, engine::Vec2 at) {
    if (!go) return;
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->setAnchoredPosition(at);
}

void Show(engine::GameObject* go, bool show) {
    // Called every frame, so it switches the object only when its state differs.
    if (go && go->activeSelf() != show) go->SetActive(show);
}

}  // namespace

void FireflyPuppet::LateUpdate() {
    time_ += static_cast<float>(world().time().deltaTime());
    const engine::Animator* a = animator.get();
    if (!a) return;
    // Progress is capped at 1, so a finished clip holds its last pose. The running time drives the
    // repeating motion, which does not restart with a state.
    Pose(a->currentStateName(), std::min(a->normalizedTime(), 1.0f), time_);
}

void FireflyPuppet::Pose(std::string_view state, float t, float phase) {
    // Swings 8 up and down, once every 2 seconds.
    engine::Vec2 offset{0, 8 * std::sin(phase * kPi)};  // the idle bob
    float tilt = 0, wingBeat = std::sin(phase * 18) * 12, alpha = 1, glowAlpha = 0.55f + 0.2f * std::sin(phase * 3);
    engine::Vec2 look{0, 0};
    engine::Color tint{1, 1, 1, 1};
    const char* mouthSprite = EffectArt::kMouthSmile;
    bool eyesShut = false;

    if (state == "Blink") {
        eyesShut = true;
    } else if (state == "HeadDown" || state == "SadHeadDown") {
        offset.y -= 14;
        tilt = -10;
        look = {0, -7};
    } else if (state == "LookAround") {
        look = {9 * std::sin(phase * 2.4f), 2};
    } else if (state == "MouthClose") {
        mouthSprite = EffectArt::kMouthFlat;
    } else if (state == "Scared") {
        // The two axes shake at different rates, so the tremble does not follow a straight line.
        offset += {3 * std::sin(phase * 61), 2 * std::sin(phase * 47)};
        tint = {0.9f, 0.95f, 1, 1};
        mouthSprite = EffectArt::kMouthOpen;
        wingBeat = std::sin(phase * 40) * 16;
        look = {0, 4};
    }
    // A separate test, not part of the chain above, so that SadHeadDown gets both sets of changes:
    // it sinks by 14 + 10 = 24 and keeps the tilt and the lowered look.
    if (state == "Sad" || state == "SadHeadDown") {
        tint = {0.72f, 0.78f, 1, 1};
        mouthSprite = EffectArt::kMouthSad;
        glowAlpha = 0.2f;
        wingBeat = std::sin(phase * 5) * 4;
        offset.y -= 10;
    } else if (state == "Happy") {
        // Two hops of 60 per clip, highest at t = 0.25 and 0.75 and back down at 0.5 and 1.
        offset.y += 60 * std::fabs(std::sin(t * 2 * kPi));
        mouthSprite = EffectArt::kMouthOpen;
        glowAlpha = 0.9f;
    } else if (state == "MoveOut") {
        // Starts slowly and speeds up: at t = 0.5, k is 0.25, so a quarter of the way is covered,
        // the tilt is 3.75 and alpha is 0.875.
        const float k = engine::Evaluate(engine::Ease::InQuad, t);
        offset += {exitOffset.x * k, exitOffset.y * k};
        tilt = 15 * k;
        wingBeat = std::sin(phase * 40) * 16;
        alpha = 1 - 0.5f * k;
    }

    if (engine::GameObject* b = body.get()) {
        Place(b, offset);
        b->transform().setLocalRotation(tilt);
    }
    // The exit's fade reaches the glow, the body and the mouth; the wings, eyes and lids keep
    // their own alpha.
    if (engine::Image* g = glow.get()) g->color.a = glowAlpha * alpha;
    for (engine::Image* img : {bodyImage.get(), mouth.get()})
        if (img) img->color = engine::Color{tint.r, tint.g, tint.b, alpha};
    // The wings mirror each other. With the idle beat of 12 the left one swings between 8 and 32
    // degrees.
    if (engine::Image* w = leftWing.get()) w->transform().setLocalRotation(20 + wingBeat);
    if (engine::Image* w = rightWing.get()) w->transform().setLocalRotation(-20 - wingBeat);
    if (engine::Image* m = mouth.get()) m->sprite = engine::SpriteAtlas::Get(mouthSprite);
    // Both pupils get the same shift, so the eyes look the same way.
    Place(leftPupil.get(), look);
    Place(rightPupil.get(), look);
    Show(leftLid.get(), eyesShut);
    Show(rightLid.get(), eyesShut);
}

}  // namespace Quorvel
