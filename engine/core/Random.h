#pragma once
// One process-wide seedable generator with our own mappings, so a seed gives the same sequence
// whatever standard library the game is built with.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform integer in [lo, hi); hi <= lo gives lo.
    static int Range(int lo, int hi);
    // Uniform float in [lo, hi].
    static float Range(float lo, float hi);
    static float value();  // [0, 1]
    static Vec2 insideUnitCircle();
    template <class T>
    static void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }
    static uint32_t NextU32();

private:
    static uint64_t& State();
};

}  // namespace engine
