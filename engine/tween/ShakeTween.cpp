/*
 * Moves a position along a zigzag of random offsets in x and y and back to where it began. The
 * constructor puts the settings in range, Startup reads the start position and builds the path,
 * and Render only looks up a point on that path, so it can show times in either direction.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// splitmix64: small, fast and good enough for visual noise.
class ShakeRandom {
public:
    explicit ShakeRandom(uint64_t seed) : state_(seed) {}
    float Range(float lo, float hi) {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        float unit = static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);  // [0, 1)
        return lo + (hi - lo) * unit;
    }

private:
    uint64_t state_;
};

}  // namespace

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, Vec2 strength, int vibrato, float randomness,
                       bool fadeOut)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(randomness),
      fadeOut_(fadeOut) {
    if (vibrato_ < 1) {
        Log::Error("ShakeTween: a vibrato of " + std::to_string(vibrato_) + " is too small; using 1");
        vibrato_ = 1;
    }
    if (!std::isfinite(randomness_) || randomness_ < 0 || randomness_ > 180) {
        Log::Error("ShakeTween: randomness " + std::to_string(randomness_) + " is outside 0..180 degrees; clamped");
        // std::clamp cannot repair a NaN, so a value that is not finite becomes 0: straight back
        // and forth.
        randomness_ = std::isfinite(randomness_) ? std::clamp(randomness_, 0.0f, 180.0f) : 0.0f;
    }
}

std::vector<Vec2> ShakeTween::MakePath(uint64_t seed, float duration, Vec2 strength, int vibrato, float randomness,
                                       bool fadeOut) {
    // At least one offset comes before the closing zero. With vibrato 10 over 0.5 s there are 5
    // points; when fading out, the first four are scaled by 1, 0.8, 0.6 and 0.4.
    int points = std::max(2, static_cast<int>(std::lround(vibrato * static_cast<double>(duration))));
    ShakeRandom rng(seed);
    std::vector<Vec2> path;
    path.reserve(points);
    float angle = rng.Range(0, 360);
    for (int i = 0; i < points - 1; ++i) {
        if (i > 0) angle += 180 + rng.Range(-randomness, randomness);
        float decay = fadeOut ? 1 - static_cast<float>(i) / points : 1;
        float rad = angle * kDeg2Rad;
        path.push_back({std::cos(rad) * strength.x * decay, std::sin(rad) * strength.y * decay});
    }
    path.push_back({0, 0});
    return path;
}

void ShakeTween::Startup() {
    start_ = getter_();
    // Rewinding does not lead to a second Startup, so a replay in a looping sequence shows the
    // same shake.
    path_ = MakePath(serial(), duration(), strength_, vibrato_, randomness_, fadeOut_);
}

bool ShakeTween::Render(double local, int /*loop*/) {
    if (local >= duration()) {
        setter_(start_);
        return true;
    }
    // The path runs from the start position through every offset; the ease paces the whole path.
    float f = std::clamp(EasedFraction(local), 0.0f, 1.0f) * static_cast<float>(path_.size());
    // With 5 points, an eased 0.5 gives f = 2.5: leg 2, halfway from path_[1] to path_[2]. At f =
    // 5 the cap keeps leg on the last point.
    size_t leg = std::min(static_cast<size_t>(f), path_.size() - 1);
    Vec2 from = leg == 0 ? Vec2{} : path_[leg - 1];
    Vec2 offset = Lerp(from, path_[leg], f - static_cast<float>(leg));
    setter_({start_.x + offset.x, start_.y + offset.y, start_.z});
    return true;
}

}  // namespace engine
