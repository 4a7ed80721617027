/*
 * Resolves the particle system once in Start and plays it, or disables the component.
 */
#include "game/shell/ParticleToTarget.h"

namespace Quorvel {

void ParticleToTarget::Start() {
    if (!system) system = GetComponent<engine::ParticleSystem>();
    if (!system) {
        setEnabled(false);
        return;
    }
    system->Play();
}

}  // namespace Quorvel
