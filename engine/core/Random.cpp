/*
 * Draws repeatable pseudo-random numbers from a single 64-bit state: InitState replaces it,
 * NextU32 advances it, and the integer, float and circle mappings are built on NextU32. One call
 * may use several draws, so adding or reordering calls shifts the results that follow.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

uint64_t& Random::State() {
    static uint64_t state = 0x853c49e6748fea9bULL;
    return state;
}

void Random::InitState(uint32_t seed) {
    // splitmix the seed so nearby seeds start far apart
    uint64_t z = static_cast<uint64_t>(seed) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    State() = z ^ (z >> 31);
}

uint32_t Random::NextU32() {
    // PCG-XSH-RR 64/32
    uint64_t old = State();
    State() = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting, since hi - lo can exceed the int range.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Lemire's multiply-shift with rejection: unbiased.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This equals 2^32 mod span. For span 6 it is 4, so low values 0 to 3 are drawn again.
        uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

// 24 bits fit a float exactly, so the largest draw gives exactly 1.
float Random::value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2 * kPi);
    // The square root spreads points evenly over the area instead of crowding the centre.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
