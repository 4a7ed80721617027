/*
 * Builds the two back-easing curves by sampling a cubic and its derivative at evenly spaced times.
 * Each curve is a function-local static, made on the first call and then shared by reference with
 * later callers.
 */
#include "game/shell/BackEasing.h"

#include <vector>

namespace Quorvel {

namespace {

constexpr float kOvershoot = 1.70158f;  // about 10 % past the end
constexpr int kKeys = 12;

// Hermite keys on the exact values and slopes: close to the closed form everywhere.
template <class F, class D>
engine::AnimationCurve Sampled(F value, D slope) {
    std::vector<engine::Keyframe> keys;
    // The bound is inclusive, so 12 intervals give 13 keys and both ends, t = 0 and t = 1, are hit
    // exactly.
    for (int i = 0; i <= kKeys; ++i) {
        const float t = static_cast<float>(i) / kKeys;
        keys.push_back({t, value(t), slope(t), slope(t)});
    }
    return engine::AnimationCurve(std::move(keys));
}

}  // namespace

const engine::AnimationCurve& BackEasing::Out() {
    static const engine::AnimationCurve curve = Sampled(
        [](float t) {
            const float u = t - 1;
            // At t = 0, u is -1 and the sum is 1 - 2.70158 + 1.70158 = 0; at t = 1 it is 1.
            return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
        },
        [](float t) {
            const float u = t - 1;
            return 3 * (kOvershoot + 1) * u * u + 2 * kOvershoot * u;
        });
    return curve;
}

const engine::AnimationCurve& BackEasing::In() {
    static const engine::AnimationCurve curve =
        Sampled([](float t) { return (kOvershoot + 1) * t * t * t - kOvershoot * t * t; },
                [](float t) { return 3 * (kOvershoot + 1) * t * t - 2 * kOvershoot * t; });
    return curve;
}

}  // namespace Quorvel
