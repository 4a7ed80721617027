/*
 * Computes what a countdown shows and how long it waits, purely from the record, the end time and
 * the clock passed in.
 */
#include "game/home/ChallengeCountdown.h"

#include "game/shell/SharedFunc.h"

namespace Quorvel {

ChallengeCountdown ChallengeCountdown::At(const ChallengeProducer::ChallengeInfo& challenge, int64_t endTime,
                                          int64_t t) {
    ChallengeCountdown tick;
    const bool complete = challenge.IsComplete();
    const int64_t remaining = endTime - t;
    if (remaining > 0) {
        tick.background = complete ? TimeBG::Active : TimeBG::Normal;
        tick.label = complete ? "Completed" : SharedFunc::FormatRemainingTime(remaining);
    } else {
        tick.ended = true;
        tick.background = complete ? TimeBG::Active : TimeBG::Expired;
        tick.label = "Finished";
    }
    // With 2500 ms left the wait is 0.5 s, and with 2000 ms a full second. At 300 ms past the end
    // r is -300 and the wait is 0.
    const int64_t r = remaining % 1000;
    tick.waitSeconds = r < 0 ? 0 : static_cast<double>(r == 0 ? 1000 : r) / 1000.0;
    return tick;
}

}  // namespace Quorvel
