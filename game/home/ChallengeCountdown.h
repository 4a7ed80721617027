#pragma once
// One tick of a challenge's countdown, shared by its home button and its dialog: what the label
// and the background show at clock t and how long to wait for the next tick (the next whole
// second of the remaining time).
#include <cstdint>
#include <string>

#include "game/home/ChallengeProducer.h"

namespace Quorvel {

struct ChallengeCountdown {
    enum class TimeBG { Normal, Active, Expired };

    std::string label;
    TimeBG background = TimeBG::Normal;
    double waitSeconds = 0;  // 0: one frame
    bool ended = false;      // t had reached the end: this is the last tick

    static ChallengeCountdown At(const ChallengeProducer::ChallengeInfo& challenge, int64_t endTime, int64_t t);
};

}  // namespace Quorvel
