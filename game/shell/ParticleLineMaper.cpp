/*
 * Places three particle systems on two objects, at once in Show and then on every Update; with
 * either end gone they stay where they were last put.
 */
#include "game/shell/ParticleLineMaper.h"

namespace Quorvel {

void ParticleLineMaper::Show(engine::GameObject& from, engine::GameObject& to) {
    source = &from;
    target = &to;
    Follow();
}

void ParticleLineMaper::Update() { Follow(); }

void ParticleLineMaper::Follow() {
    if (!source || !target) return;
    const engine::Vec3 a = source->transform().position();
    const engine::Vec3 b = target->transform().position();
    if (auto* p = sourceParticle.get()) p->transform().setPosition(a);
    if (auto* p = targetParticle.get()) p->transform().setPosition(b);
    if (auto* line = lineParticle.get()) {
        line->transform().setPosition(a);
        line->LookAt(b);
        // Ends farther apart need longer-lived particles: 8 units at a ratio of 0.25 give a
        // lifetime of 2.
        line->startLifetime = engine::FloatRange(engine::Vec3::Distance(a, b) * lifetimeRatio);
    }
}

}  // namespace Quorvel
