#pragma once
// The waits of one timed effect, measured from a fixed start rather than from whenever the last
// wait happened to resume: a run of short waits (rays 60 ms apart, rings 60 ms apart) keeps its
// rhythm instead of slipping by up to a frame at every step.
//
//   EffectTimeline timeline;              // starts now, in game time
//   co_await timeline.After(400);         // 400 ms after the start
//   co_await timeline.After(60);          // 460 ms after the start
#include "engine/core/World.h"
#include "engine/time/Task.h"

namespace Quorvel {

class EffectTimeline {
public:
    EffectTimeline() : due_(Now()) {}

    // Awaitable: `ms` milliseconds after the previous due point. A due point already behind
    // resumes in the next frame.
    engine::Delay After(double ms) {
        due_ += ms / 1000.0;
        return engine::Delay((due_ - Now()) * 1000.0);
    }

private:
    static double Now() { return engine::World::Current().time().time(); }
    double due_;
};

}  // namespace Quorvel
