#pragma once
// Easing curves: each maps the fraction of a tween's time (0..1) to the fraction of its change.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    OutElastic,
    OutBounce,
};

// The easing of every tween that does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1]. Every curve gives 0 at 0 and 1 at 1; OutElastic overshoots in between.
// A value outside the enum (read from bad data) eases linearly.
float Evaluate(Ease ease, float t);

// "OutQuad" for Ease::OutQuad; "?" for a value outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace engine
