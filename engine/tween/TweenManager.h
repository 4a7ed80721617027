#pragma once
// Owns every live tween and steps them once per frame.
#include <cstddef>

#include "engine/time/Clock.h"

namespace engine {

class TweenManager {
public:
    explicit TweenManager(Time& time) : time_(time) {}
    // Called by the world in the tween phase.
    void Step();
    size_t activeCount() const { return 0; }

private:
    Time& time_;
};

}  // namespace engine
