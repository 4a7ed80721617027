#pragma once
// A keyframed curve: keys of (time, value) with in and out tangents, evaluated as a cubic Hermite
// between neighbouring keys and held flat outside the key range. Used as a tween's easing it is
// read over time 0..1 and should rise from 0 to 1 (any shape in between, overshoot included).
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving this key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; a key with a non-finite time or value is refused (logged).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: an S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts in time order and returns the key's index; a key at the time of an existing key
    // replaces it. Non-finite times or values are refused: -1, nothing changes.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // 0 for an empty curve. An infinite tangent on either side of a segment holds the earlier key's
    // value until the next key (a step).
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;  // sorted by time, times unique
};

}  // namespace engine
