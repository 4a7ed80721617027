/*
 * Builds tweens from getter and setter functions and hands them to the current world's manager. A
 * transform shortcut picks its accessors, sends them through Move or Axis or straight to
 * MakeValueTween, and Bound then attaches the target object and the property id. Shakes and
 * sequences make their own tween types and add them directly. When a check fails the error is
 * logged once and an empty handle comes back, which the chained calls let pass. The kill and
 * complete calls forward to the same manager.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/ShakeTween.h"

namespace engine::tween {

namespace {

// The caller's name goes into the message, so one lookup serves every entry point. A null result
// means the error is already logged, and callers just return an empty handle or 0.
TweenManager* Manager(const char* what) {
    if (World::HasCurrent()) return &World::Current().tweens();
    Log::Error(std::string("tween::") + what + ": no current world to run the tween in");
    return nullptr;
}

// Binds a shortcut's tween to the transform's object and tags it with the property.
TweenHandle Bound(TweenHandle h, Transform& transform, std::string_view property) {
    // Needs no test for an empty handle, as calls on one do nothing; a builder that failed passes
    // straight through.
    return h.SetTarget(Ref<Object>(&transform.gameObject())).SetId(std::string(property));
}

// The getters and setters below hold the transform itself: a tween bound to its object never
// calls them once the object is destroyed.
TweenHandle Move(Transform& tr, const char* what, std::function<Vec3()> get, std::function<void(Vec3)> set,
                 Vec3 end, float duration) {
    // The null last argument means no start value is given: the tween begins from what the getter
    // returns when it starts, not from the position at this call.
    return Bound(detail::MakeValueTween<Vec3>(what, std::move(get), std::move(set), end, duration, nullptr), tr,
                 property::Position);
}

TweenHandle Axis(Transform& tr, const char* what, std::string_view prop, std::function<Vec3()> get,
                 std::function<void(Vec3)> set, int axis, float end, float duration) {
    // The getter is copied into both lambdas, because writing one axis also needs a read of the
    // whole vector.
    auto getAxis = [get, axis] {
        Vec3 v = get();
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    // With the vector at (1, 2, 3), axis 1 and value 5, this writes (1, 5, 3). If something else
    // has moved x to 4 by the next step, that 4 is kept, so tweens on different axes of one
    // transform can run side by side.
    auto setAxis = [get, set, axis](float value) {
        Vec3 v = get();  // the other axes as they are now
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
        set(v);
    };
    return Bound(detail::MakeValueTween<float>(what, getAxis, setAxis, end, duration, nullptr), tr, prop);
}

std::function<Vec3()> WorldPos(Transform& tr) {
    // Captures the transform's address and not its position, so each call reads the value of that
    // moment.
    return [t = &tr] { return t->position(); };
}
std::function<void(Vec3)> SetWorldPos(Transform& tr) {
    return [t = &tr](Vec3 v) { t->setPosition(v); };
}
std::function<Vec3()> LocalPos(Transform& tr) {
    return [t = &tr] { return t->localPosition(); };
}
std::function<void(Vec3)> SetLocalPos(Transform& tr) {
    return [t = &tr](Vec3 v) { t->setLocalPosition(v); };
}
std::function<Vec3()> LocalScale(Transform& tr) {
    return [t = &tr] { return t->localScale(); };
}
std::function<void(Vec3)> SetLocalScale(Transform& tr) {
    return [t = &tr](Vec3 v) { t->setLocalScale(v); };
}

}  // namespace

namespace detail {

template <TweenValue T>
TweenHandle MakeValueTween(const char* what, std::function<T()> getter, std::function<void(T)> setter, T end,
                           float duration, const T* from) {
    // Tested before the manager lookup, so a missing accessor is reported even without a world,
    // and a call logs one error at most.
    if (!getter || !setter) {
        Log::Error(std::string("tween::") + what + ": a getter and a setter are both needed");
        return {};
    }
    TweenManager* m = Manager(what);
    if (!m) return {};
    auto t = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    // Null means no start was given. The pointer is used only during this call, since FromTo
    // passes the address of its own parameter.
    if (from) t->SetFrom(*from);
    return m->Add(std::move(t));
}

// The template's body is in this file alone, so each value type used elsewhere needs an
// instantiation here. Without its line, a call with that type compiles against the header but
// fails to link.
template TweenHandle MakeValueTween<float>(const char*, std::function<float()>, std::function<void(float)>, float,
                                           float, const float*);
template TweenHandle MakeValueTween<int>(const char*, std::function<int()>, std::function<void(int)>, int, float,
                                         const int*);
template TweenHandle MakeValueTween<Vec2>(const char*, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float,
                                          const Vec2*);
template TweenHandle MakeValueTween<Vec3>(const char*, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float,
                                          const Vec3*);
template TweenHandle MakeValueTween<Color>(const char*, std::function<Color()>, std::function<void(Color)>, Color,
                                           float, const Color*);

}  // namespace detail

TweenHandle DoMove(Transform& tr, Vec3 end, float duration) {
    return Move(tr, "DoMove", WorldPos(tr), SetWorldPos(tr), end, duration);
}
// Shares the Position id with the full moves, so killing by that id also ends moves on the other
// axes, not just this one.
TweenHandle DoMoveX(Transform& tr, float end, float duration) {
    return Axis(tr, "DoMoveX", property::Position, WorldPos(tr), SetWorldPos(tr), 0, end, duration);
}
TweenHandle DoMoveY(Transform& tr, float end, float duration) {
    return Axis(tr, "DoMoveY", property::Position, WorldPos(tr), SetWorldPos(tr), 1, end, duration);
}
TweenHandle DoMoveZ(Transform& tr, float end, float duration) {
    return Axis(tr, "DoMoveZ", property::Position, WorldPos(tr), SetWorldPos(tr), 2, end, duration);
}
TweenHandle DoLocalMove(Transform& tr, Vec3 end, float duration) {
    return Move(tr, "DoLocalMove", LocalPos(tr), SetLocalPos(tr), end, duration);
}
// Differs from DoMoveX only in its accessors. The id is the same, so a kill by Position does not
// tell local moves from world ones.
TweenHandle DoLocalMoveX(Transform& tr, float end, float duration) {
    return Axis(tr, "DoLocalMoveX", property::Position, LocalPos(tr), SetLocalPos(tr), 0, end, duration);
}
TweenHandle DoLocalMoveY(Transform& tr, float end, float duration) {
    return Axis(tr, "DoLocalMoveY", property::Position, LocalPos(tr), SetLocalPos(tr), 1, end, duration);
}
TweenHandle DoLocalMoveZ(Transform& tr, float end, float duration) {
    return Axis(tr, "DoLocalMoveZ", property::Position, LocalPos(tr), SetLocalPos(tr), 2, end, duration);
}

// Sets z along with x and y: an end of 2 becomes (2, 2, 2).
TweenHandle DoScale(Transform& tr, float end, float duration) { return DoScale(tr, Vec3{end, end, end}, duration); }
TweenHandle DoScale(Transform& tr, Vec3 end, float duration) {
    return Bound(detail::MakeValueTween<Vec3>("DoScale", LocalScale(tr), SetLocalScale(tr), end, duration, nullptr), tr,
                 property::Scale);
}
TweenHandle DoScaleX(Transform& tr, float end, float duration) {
    return Axis(tr, "DoScaleX", property::Scale, LocalScale(tr), SetLocalScale(tr), 0, end, duration);
}
TweenHandle DoScaleY(Transform& tr, float end, float duration) {
    return Axis(tr, "DoScaleY", property::Scale, LocalScale(tr), SetLocalScale(tr), 1, end, duration);
}
TweenHandle DoScaleZ(Transform& tr, float end, float duration) {
    return Axis(tr, "DoScaleZ", property::Scale, LocalScale(tr), SetLocalScale(tr), 2, end, duration);
}

// The angle is one plain float, so it needs neither Move nor Axis. Nothing wraps it: going from 0
// to 720 makes two full turns.
TweenHandle DoRotate(Transform& tr, float endDegrees, float duration) {
    return Bound(detail::MakeValueTween<float>("DoRotate", [t = &tr] { return t->rotation(); },
                                  [t = &tr](float v) { t->setRotation(v); }, endDegrees, duration, nullptr),
                 tr, property::Rotation);
}
TweenHandle DoLocalRotate(Transform& tr, float endDegrees, float duration) {
    return Bound(detail::MakeValueTween<float>("DoLocalRotate", [t = &tr] { return t->localRotation(); },
                                  [t = &tr](float v) { t->setLocalRotation(v); }, endDegrees, duration, nullptr),
                 tr, property::Rotation);
}

// There is no transform to bind through, so the caller names the object. It should be the one the
// accessors reach into, because the binding is what stops the fade once that object is destroyed.
TweenHandle DoFade(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
                   float endAlpha, float duration) {
    return detail::MakeValueTween<float>("DoFade", std::move(getter), std::move(setter), endAlpha, duration, nullptr)
        .SetTarget(target)
        .SetId(std::string(property::Alpha));
}

TweenHandle DoShakePosition(Transform& tr, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    // One strength serves both axes, so 3 becomes (3, 3). The Vec2 argument selects the other
    // overload, so this does not call itself.
    return DoShakePosition(tr, duration, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle DoShakePosition(Transform& tr, float duration, Vec2 strength, int vibrato, float randomness,
                            bool fadeOut) {
    // A shake does not pass through MakeValueTween, so it looks up the manager itself.
    TweenManager* m = Manager("DoShakePosition");
    if (!m) return {};
    auto shake = std::make_unique<ShakeTween>(LocalPos(tr), SetLocalPos(tr), duration, strength, vibrato, randomness,
                                              fadeOut);
    // Tagged as a position tween: a kill by that id before a new move stops a running shake too.
    return Bound(m->Add(std::move(shake)), tr, property::Position);
}

SequenceHandle Sequence() {
    TweenManager* m = Manager("Sequence");
    if (!m) return {};
    // The engine:: prefix is needed, since inside this namespace the plain name means this
    // function. The manager owns the sequence like any other root tween.
    return SequenceHandle(m->Add(std::make_unique<engine::Sequence>()));
}

int Kill(const Ref<Object>& target, bool complete) {
    TweenManager* m = Manager("Kill");
    // The result is 0 both when nothing matched and when there is no world; only the log tells
    // them apart.
    return m ? m->Kill(target, complete) : 0;
}

int Kill(const Ref<Object>& target, std::string_view id, bool complete) {
    TweenManager* m = Manager("Kill");
    return m ? m->Kill(target, id, complete) : 0;
}

int Complete(const Ref<Object>& target) {
    TweenManager* m = Manager("Complete");
    // Ends the same tweens in the same way as Kill with complete set to true.
    return m ? m->Complete(target) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = Manager("KillAll");
    // Takes no target, so it also reaches tweens that were never bound to one, such as those from
    // To.
    return m ? m->KillAll(complete) : 0;
}

}  // namespace engine::tween
