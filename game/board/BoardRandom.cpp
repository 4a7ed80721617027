/*
 * Serves each draw from a process-wide queue of scripted values while one is left, and from the
 * engine's shared generator after that.
 */
#include "game/board/BoardRandom.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Random.h"

namespace Quorvel {

std::deque<int>& BoardRandom::script() {
    static std::deque<int> queue;
    return queue;
}

std::function<uint32_t()>& BoardRandom::clockSource() {
    static std::function<uint32_t()> source;
    return source;
}

int BoardRandom::Range(int lo, int hi) {
    // An empty range returns before the queue is touched, so it uses up no scripted draw; a range
    // of one value, such as [0, 1), does use one.
    if (hi <= lo) return lo;
    auto& q = script();
    if (!q.empty()) {
        const int v = q.front();
        q.pop_front();
        // The upper bound is exclusive, hence hi - 1: for the range [0, 4) a scripted 9 gives 3
        // and a scripted -2 gives 0.
        return std::clamp(v, lo, hi - 1);
    }
    return engine::Random::Range(lo, hi);
}

void BoardRandom::Seed(uint32_t seed) { engine::Random::InitState(seed); }

void BoardRandom::ReseedFromClock() {
    if (auto& source = clockSource()) {
        Seed(source());
        return;
    }
    // 100-nanosecond ticks of the wall clock; only the low bits matter for a seed.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    Seed(static_cast<uint32_t>(static_cast<uint64_t>(ns.count() / 100) & 0xffffffffu));
}

void BoardRandom::Script(std::vector<int> draws) {
    auto& q = script();
    q.insert(q.end(), draws.begin(), draws.end());
}

void BoardRandom::ClearScript() { script().clear(); }

size_t BoardRandom::scriptedLeft() { return script().size(); }

void BoardRandom::SetClockSeedSource(std::function<uint32_t()> source) { clockSource() = std::move(source); }

}  // namespace Quorvel
