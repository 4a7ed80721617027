#pragma once
// Removes its object `duration` seconds of game time after each enable: destroys it, or only
// deactivates it with OnlyDeactivate. Deactivating the object in between cancels the wait, so
// re-enabling starts it again.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class AutoDestruct : public engine::Component {
public:
    float duration = 1;
    bool OnlyDeactivate = false;

    void OnEnable() override;

private:
    engine::Routine DestroyObj();
};

}  // namespace Quorvel
