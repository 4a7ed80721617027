#pragma once
// A tween changes something over time: a value through a getter and a setter, a shake, or a
// sequence of other tweens. The manager steps root tweens once per frame; a sequence steps the
// tweens it holds. Game code makes tweens with the builders of Tweens.h and keeps TweenHandles.
//
// Timing: a tween waits its delay, then plays `loops` times `duration` seconds. Start values are
// read when the delay is over (the first step of the tween), not when it is made. The last step
// sets exactly the end value (the start value after an even number of yoyo loops), then fires
// OnUpdate, then OnComplete, once. An easing curve that does not end at 1 (a punch that comes
// back) ends where the curve says.
//
// Ending: Completed (OnComplete, then OnKill), Killed (OnKill) or Lost. A tween with a target is
// lost at the first step that finds the target destroyed: it ends quietly, with no callback, since
// its callbacks most likely belong to the dead object.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class Sequence;

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

enum class TweenState : uint8_t { Active, Completed, Killed, Lost };

class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int kInfiniteLoops = -1;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (the refused ones log an error and change nothing) ----
    void SetEase(Ease ease);
    // The curve is copied: it may go away before the tween does.
    void SetEase(const AnimationCurve& curve);
    // Refused once the tween has started or when it is inside a sequence.
    void SetDelay(float seconds);
    // 0 and 1 both mean play once; -1 loops forever. Refused inside a sequence.
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    void SetRelative(bool relative) { relative_ = relative; }
    // Steps with real time instead of (scaled) game time.
    void SetRealTime(bool realTime) { realTime_ = realTime; }
    // A null handle means no target.
    void SetTarget(Ref<Object> target) { target_ = target; }
    void SetId(std::string id) { id_ = std::move(id); }
    void OnStart(Callback fn) { onStart_ = std::move(fn); }
    void OnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
    void OnComplete(Callback fn) { onComplete_ = std::move(fn); }
    // After OnComplete, or on a Kill. Tweens inside a sequence end with it and never fire it.
    void OnKill(Callback fn) { onKill_ = std::move(fn); }

    double duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool relative() const { return relative_; }
    bool realTime() const { return realTime_; }
    const std::string& id() const { return id_; }
    const Ref<Object>& target() const { return target_; }
    bool hasTarget() const { return target_.generation() != 0; }
    TweenState state() const { return state_; }
    bool started() const { return started_; }
    bool paused() const { return paused_; }
    Sequence* parent() const { return parent_; }

    // Active, and its sequence (if any) is active too.
    bool IsActive() const;
    bool IsPlaying() const;
    // Fraction of the playing time (delay excluded) gone by: 0 before the start, 1 once complete.
    // Without loops, or for endless loops, it is the fraction of the current loop.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Delay plus every loop; infinity for endless loops.
    double Span() const;

    // ---- control ----
    // One frame of a root tween: checks the target, then advances unless paused.
    void Step(double dt);
    // Places the tween `t` seconds after it was made (its delay included). Sequences drive the
    // tweens they hold with this.
    void Goto(double t);
    // Jumps to the end (the end of the current loop for endless loops) and completes.
    void Complete();
    void Kill();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // Bound to this target, and to this id when one is given; a sequence also asks its tweens.
    virtual bool IsBoundTo(const Ref<Object>& target, std::optional<std::string_view> id) const;
    virtual void ForEachChild(const std::function<void(Tween&)>& /*fn*/) {}

protected:
    explicit Tween(float duration);

    // Reads the start values; called once, when the delay is over.
    virtual void Startup() = 0;
    // Shows the tween `local` seconds into loop number `loop` (already turned around on a yoyo's
    // way back). False when a target it needed was found dead.
    virtual bool Render(double local, int loop) = 0;
    // Back to before its delay, start values kept: a restarting sequence replays its tweens.
    virtual void Rewind();
    // Shows the start values again (a started tween with a live target only), firing nothing.
    virtual void ShowStart();
    virtual bool UsesEase() const { return true; }
    virtual bool SupportsYoyo() const { return true; }

    float EasedFraction(double local) const;
    void SetDuration(double seconds) { duration_ = seconds; }
    uint64_t serial() const { return serial_; }

private:
    friend class TweenManager;
    friend class Sequence;

    void Run(double t, bool toEnd);
    void Finish();
    void Lose() { state_ = TweenState::Lost; }
    bool TargetAlive() const { return !hasTarget() || target_.IsAlive(); }
    std::string Describe() const;

    double duration_ = 0;  // one loop
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve_;
    bool relative_ = false;
    bool realTime_ = false;
    Ref<Object> target_;
    std::string id_;
    Callback onStart_, onUpdate_, onComplete_, onKill_;

    TweenState state_ = TweenState::Active;
    double clock_ = 0;  // seconds since it was made, delay included
    bool started_ = false;
    bool paused_ = false;
    bool busy_ = false;               // inside its own step
    bool completeRequested_ = false;  // Complete() was called from one of its own callbacks

    // Set by the manager and by a sequence that takes it in.
    TweenManager* manager_ = nullptr;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
    int64_t createdFrame_ = 0;
    Sequence* parent_ = nullptr;
};

// ---- value tweens ----

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Color>;

template <class T>
struct TweenMath {
    static T Add(T a, T b) { return a + b; }
    static T Mix(T a, T b, float f) { return Lerp(a, b, f); }
};
template <>
struct TweenMath<int> {
    static int Add(int a, int b) { return a + b; }
    static int Mix(int a, int b, float f) {
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * f));
    }
};
template <>
struct TweenMath<Color> {
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Mix(Color a, Color b, float f) { return Lerp(a, b, f); }
};

template <TweenValue T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endSetting_(end) {}

    // Starts from this value instead of the one the getter gives at the start.
    void SetFrom(T from) { from_ = from; }

protected:
    void Startup() override {
        start_ = from_ ? *from_ : getter_();
        end_ = relative() ? TweenMath<T>::Add(start_, endSetting_) : endSetting_;
    }
    bool Render(double local, int /*loop*/) override {
        float f = EasedFraction(local);
        setter_(f == 1 ? end_ : f == 0 ? start_ : TweenMath<T>::Mix(start_, end_, f));
        return true;
    }

private:
    Getter getter_;
    Setter setter_;
    T endSetting_;
    std::optional<T> from_;
    T start_{};
    T end_{};
};

}  // namespace engine
