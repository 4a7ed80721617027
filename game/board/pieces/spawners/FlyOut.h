#pragma once
// A ball or pin leaving the piece that held it: it comes out of the piece's content (so hiding
// the content for the piece's explosion leaves it flying), is drawn above its neighbours, drifts
// sideways, hops up one cell and drops below the board while it grows. At the end of the drop it
// is hidden and `fallen` runs (when the piece is still there to hear it).
#include <functional>

#include "engine/core/GameObject.h"

namespace Quorvel {

struct FlyOut {
    float sideways = 0;        // board units, over the whole flight
    int orderLift = 0;         // drawing orders above the piece
    float turnDegrees = 0;     // rotation reached at the end; 0 for none
    std::function<void()> fallen;

    static constexpr float kSeconds = 1.0f;
    static constexpr float kHopSeconds = 0.3f;
    static constexpr float kDropSeconds = 0.7f;
    static constexpr float kDropToY = -10.0f;
    static constexpr float kEndScale = 1.2f;

    void Launch(engine::GameObject& thing, engine::GameObject* shadow) const;
};

}  // namespace Quorvel
