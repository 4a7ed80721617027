/*
 * Puts one replaceable source behind the wall clock: NowMs asks the source if there is one and
 * otherwise reads the system clock, which is the state ResetToSystem returns to.
 */
#include "engine/time/Clock.h"

#include <chrono>

namespace engine {

namespace {
WallClock::Source& Current() {
    static WallClock::Source source;
    return source;
}
}  // namespace

int64_t WallClock::NowMs() {
    if (auto& s = Current()) return s();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetSource(Source s) { Current() = std::move(s); }
void WallClock::SetFixed(int64_t ms) {
    Current() = [ms] { return ms; };
}
void WallClock::ResetToSystem() { Current() = nullptr; }

}  // namespace engine
