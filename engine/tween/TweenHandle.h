#pragma once
// Handles to tweens: {manager, slot, serial}, safe to keep, copy and use after the tween ended
// (every call then does nothing and queries read as ended). Setters chain:
//   tween::DoLocalMove(t, {0, 1, 0}, 0.3f).SetEase(Ease::OutCubic).SetDelay(0.1f).OnComplete(done);
// A tween inside a sequence is driven by it: Kill, Complete, Pause and Play on it are refused.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
class AnimationCurve;
class TweenManager;
enum class LoopType;

template <class Self>
class BasicTweenHandle {
public:
    Self& SetEase(Ease ease);
    Self& SetEase(const AnimationCurve& curve);
    Self& SetDelay(float seconds);
    // -1 loops forever. Sequences loop by restarting only.
    Self& SetLoops(int loops);
    Self& SetLoops(int loops, LoopType type);
    Self& SetRelative(bool relative = true);
    // true: steps with real time, ignoring the time scale.
    Self& SetUpdate(bool realTime);
    Self& SetTarget(Ref<Object> target);
    Self& SetId(std::string id);
    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    Self& OnKill(std::function<void()> fn);
    Self& Pause();
    Self& Play();

    // complete: jump to the end first (OnUpdate, OnComplete), as Complete() does.
    void Kill(bool complete = false);
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    // 1 once the tween is gone.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Null once the tween is gone. For use within one call only, like a resolved Ref.
    Tween* get() const;

    bool operator==(const BasicTweenHandle& o) const {
        return manager_ == o.manager_ && slot_ == o.slot_ && serial_ == o.serial_;
    }

protected:
    BasicTweenHandle() = default;
    BasicTweenHandle(uint32_t manager, uint32_t slot, uint64_t serial)
        : manager_(manager), slot_(slot), serial_(serial) {}
    Self& self() { return static_cast<Self&>(*this); }
    // The tween, when it may still be controlled directly (not inside a sequence); logs otherwise.
    Tween* Controllable(const char* what) const;

    uint32_t manager_ = 0;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

class TweenHandle final : public BasicTweenHandle<TweenHandle> {
public:
    TweenHandle() = default;

private:
    friend class TweenManager;
    template <class>
    friend class BasicTweenHandle;
    friend class SequenceHandle;
    TweenHandle(uint32_t manager, uint32_t slot, uint64_t serial) : BasicTweenHandle(manager, slot, serial) {}
};

// A handle to a sequence, with the calls that fill it. Each refused call logs why and leaves the
// tween it was given running on its own.
class SequenceHandle final : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    // Names the sequence h names; empty when h names something else.
    explicit SequenceHandle(const TweenHandle& h);

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween);
    SequenceHandle& Prepend(const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> fn);

    // So a sequence goes wherever a tween does (into another sequence, a TweenHandle member).
    operator TweenHandle() const { return TweenHandle(manager_, slot_, serial_); }

private:
    Sequence* sequence() const;
};

}  // namespace engine
