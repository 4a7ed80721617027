#pragma once
// Every random draw of the board: the process-wide generator, with a queue of scripted draws in
// front of it so that a test or a recorded replay can dictate what comes out (goal odds, rocket
// direction, shuffles, thresholds). The clock reseed of level loading can be replaced too.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Quorvel {

class BoardRandom {
public:
    // Uniform integer in [lo, hi); hi <= lo gives lo. A scripted draw is taken first when one
    // is queued (clamped into the range, so a stale script cannot break a caller).
    static int Range(int lo, int hi);
    // A uniform shuffle built from Range.
    template <class T>
    static void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }

    static void Seed(uint32_t seed);
    // Reseeds from the clock (the local time in 100-nanosecond ticks, low 32 bits), or from the
    // replacement source when one is set.
    static void ReseedFromClock();

    static void Script(std::vector<int> draws);
    static void ClearScript();
    static size_t scriptedLeft();
    static void SetClockSeedSource(std::function<uint32_t()> source);

private:
    static std::deque<int>& script();
    static std::function<uint32_t()>& clockSource();
};

}  // namespace Quorvel
