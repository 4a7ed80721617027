/*
 * Maps animation event names to particle control; OnAnimationEvent returns false for a name other
 * than the two it knows, telling the caller it was not handled.
 */
#include "game/shell/ParticleAnimationInterface.h"

namespace Quorvel {

void ParticleAnimationInterface::Stop() {
    for (auto& p : particles)
        if (p) p->Stop();
}

void ParticleAnimationInterface::Play() {
    Stop();
    for (auto& p : particles)
        if (p) p->Play();
}

bool ParticleAnimationInterface::OnAnimationEvent(const std::string& name) {
    if (name == "Play") Play();
    else if (name == "Stop") Stop();
    else return false;
    return true;
}

}  // namespace Quorvel
