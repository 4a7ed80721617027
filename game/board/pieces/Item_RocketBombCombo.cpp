/*
 * Runs the twelve-half combo through three gates. The explosion queues every half behind the lock
 * gate, opens it at once, and starts a tween that raises the spin speed which the per-frame update
 * reads. The end of the tween opens the fly gate; the twelfth arrival opens the last gate and
 * destroys the piece.
 */
#include "game/board/pieces/Item_RocketBombCombo.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_RocketBombCombo::setAnimationSpeed(float value) {
    if (value == _animationSpeed) return;
    _animationSpeed = value;
    if (engine::Animator* a = animator.get()) a->SetFloat("Speed", value);
}

void Item_RocketBombCombo::Suspend() {
    if (isSuspended || IsGone()) return;
    Item::Suspend();
    gameObject().Destroy();
}

void Item_RocketBombCombo::OnExplode() {
    Lock(this);
    BoardSound::Play("combo_rocket_bomb_spin");

    // A: every half locks its path at once; B: all twelve fly together after the spin-up;
    // C: all twelve let their paths go once the last has left the board.
    auto lockGate = NewGate();
    auto flyGate = NewGate();
    auto doneGate = NewGate();
    auto reachedCount = std::make_shared<int>(0);
    engine::Ref<Item_RocketBombCombo> self(this);
    // Each half holds its own copy of this callback, so the count sits behind a shared pointer to
    // stay one number. The gate opens even if the piece is gone by then; only the suspend needs
    // it.
    auto onReachedEnd = [self, doneGate, reachedCount] {
        if (++*reachedCount != kHalves) return;
        doneGate->SetIsPaused(false);
        if (Item_RocketBombCombo* c = self.get()) c->Suspend();
    };
    // Start offset x, y, then direction x, y: {0, 1, 1, 0} starts at (x, y + 1) and flies right.
    // The number of rows must equal kHalves, or the done gate opens at the wrong time or not at
    // all.
    const int starts[12][4] = {{0, 0, 1, 0},  {0, 0, -1, 0}, {0, 1, 1, 0},  {0, 1, -1, 0},
                               {0, -1, 1, 0}, {0, -1, -1, 0}, {0, 0, 0, 1},  {0, 0, 0, -1},
                               {1, 0, 0, 1},  {1, 0, 0, -1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}};
    for (const auto& s : starts)
        CreateRocket(x + s[0], y + s[1], s[2], s[3], lockGate->Token(), flyGate->Token(), doneGate->Token(),
                     onReachedEnd);
    lockGate->SetIsPaused(false);
    if (engine::ParticleSystem* p = SparklesParticles.get()) p->Play();

    tween::To([self] { return self ? self->animationSpeed() : 0.0f; },
              [self](float v) {
                  if (Item_RocketBombCombo* c = self.get()) c->setAnimationSpeed(v);
              },
              kSpinSpeed, kSpinUpSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(engine::Ref<engine::Object>(this))
        .OnComplete([self, flyGate] {
            BoardSound::Play("combo_rocket_bomb_explode");
            flyGate->SetIsPaused(false);
            if (Item_RocketBombCombo* c = self.get()) c->gameObject().SetActive(false);
        });
}

void Item_RocketBombCombo::Update() {
    // The stand-in spin: the content turns faster as the animation speed rises.
    if (_animationSpeed <= 0) return;
    // At the full speed of 3 this is 1080 degrees a second, or 18 degrees in a frame of 1/60 s.
    if (engine::Transform* c = content())
        c->setLocalRotation(c->localRotation() + _animationSpeed * 360.0f * static_cast<float>(world().time().deltaTime()));
}

}  // namespace Quorvel
