#pragma once
// Removes its object once the animation on it (or below it) has played through once: checked
// every 0.5 s of game time after each enable. Destroys the object, or only deactivates it with
// OnlyDeactivate. Without an animator it does nothing.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class AutoDestructAnimator : public engine::Component {
public:
    static constexpr double kCheckSeconds = 0.5;

    bool OnlyDeactivate = false;

    void OnEnable() override;

private:
    engine::Routine CheckIfAlive();
};

}  // namespace Quorvel
