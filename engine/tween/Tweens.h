#pragma once
// Making tweens in the current world: value tweens through a getter and a setter, and shortcuts
// on transforms. Every shortcut binds its tween to the transform's object (a destroyed object ends
// it quietly; an inactive one keeps it running) and tags it with the property it animates, so
//   tween::Kill(&go, tween::property::Scale)
// stops whatever scales `go` before a new scale starts. Default easing: kDefaultEase (OutQuad).
//
// To and FromTo have no target: when the setter writes into an object, bind the tween to it with
// SetTarget, so it stops before it could write into a destroyed one.
//
// Without a current world, or with an empty getter or setter, a builder logs an error and gives
// an empty handle (every call on it does nothing).
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

// Ids the shortcuts give their tweens.
namespace property {
inline constexpr std::string_view Position = "position";  // moves and shakes, local or world
inline constexpr std::string_view Scale = "scale";
inline constexpr std::string_view Rotation = "rotation";
inline constexpr std::string_view Alpha = "alpha";
}  // namespace property

namespace detail {
template <class Getter>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
template <TweenValue T>
TweenHandle MakeValueTween(const char* what, std::function<T()> getter, std::function<void(T)> setter, T end,
                           float duration, const T* from);
}  // namespace detail

// From the getter's value at the start to `end`. The value type is what the getter returns (float,
// int, Vec2, Vec3 or Color), so an end written as 0 still tweens a float as a float. An int tween
// rounds to the nearest whole number at every step.
template <class Getter, class Setter>
    requires TweenValue<detail::GetterValue<Getter>>
TweenHandle To(Getter getter, Setter setter, std::type_identity_t<detail::GetterValue<Getter>> end, float duration) {
    using T = detail::GetterValue<Getter>;
    return detail::MakeValueTween<T>("To", std::move(getter), std::move(setter), end, duration, nullptr);
}
// With the value type named, To<float>(...), when the getter returns something else.
template <TweenValue T, class Getter, class Setter>
TweenHandle To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
    return detail::MakeValueTween<T>("To", std::move(getter), std::move(setter), end, duration, nullptr);
}

// From `from` (set when the tween starts) to `end`.
template <class Getter, class Setter>
    requires TweenValue<detail::GetterValue<Getter>>
TweenHandle FromTo(Getter getter, Setter setter, std::type_identity_t<detail::GetterValue<Getter>> from,
                   std::type_identity_t<detail::GetterValue<Getter>> end, float duration) {
    using T = detail::GetterValue<Getter>;
    return detail::MakeValueTween<T>("FromTo", std::move(getter), std::move(setter), end, duration, &from);
}
template <TweenValue T, class Getter, class Setter>
TweenHandle FromTo(Getter getter, Setter setter, std::type_identity_t<T> from, std::type_identity_t<T> end,
                   float duration) {
    return detail::MakeValueTween<T>("FromTo", std::move(getter), std::move(setter), end, duration, &from);
}

// Moves: world position (DoMove*) or local position (DoLocalMove*); the axis forms leave the other
// axes to whatever else moves them meanwhile. SetRelative() makes `end` an offset ("move by").
TweenHandle DoMove(Transform& transform, Vec3 end, float duration);
TweenHandle DoMoveX(Transform& transform, float end, float duration);
TweenHandle DoMoveY(Transform& transform, float end, float duration);
TweenHandle DoMoveZ(Transform& transform, float end, float duration);
TweenHandle DoLocalMove(Transform& transform, Vec3 end, float duration);
TweenHandle DoLocalMoveX(Transform& transform, float end, float duration);
TweenHandle DoLocalMoveY(Transform& transform, float end, float duration);
TweenHandle DoLocalMoveZ(Transform& transform, float end, float duration);

// Local scale.
TweenHandle DoScale(Transform& transform, float end, float duration);
TweenHandle DoScale(Transform& transform, Vec3 end, float duration);
TweenHandle DoScaleX(Transform& transform, float end, float duration);
TweenHandle DoScaleY(Transform& transform, float end, float duration);
TweenHandle DoScaleZ(Transform& transform, float end, float duration);

// Rotation about z in degrees, taken as numbers (from 350 to 10 turns back 340 degrees).
TweenHandle DoRotate(Transform& transform, float endDegrees, float duration);
TweenHandle DoLocalRotate(Transform& transform, float endDegrees, float duration);

// An alpha reached through its owner's accessors (a sprite, an image, a canvas group), bound to
// `target`.
TweenHandle DoFade(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
                   float endAlpha, float duration);

// Shakes the local position in the x/y plane around where it stands at the start and ends there.
TweenHandle DoShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DoShakePosition(Transform& transform, float duration, Vec2 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);

// An empty sequence to fill with Append, Join, Insert...
SequenceHandle Sequence();

// Kill or complete the tweens bound to a target (see TweenManager). Returns how many ended.
int Kill(const Ref<Object>& target, bool complete = false);
int Kill(const Ref<Object>& target, std::string_view id, bool complete = false);
int Complete(const Ref<Object>& target);
int KillAll(bool complete = false);

}  // namespace engine::tween
