/*
 * Turns a clock into a loop number and a local time and has the subclass show that moment. Step,
 * Goto and Complete all lead to Run, which starts the tween once its delay is over, calls Render
 * and the callbacks, and ends in Finish or Lose when the tween is over. Callbacks may kill or
 * complete their own tween, so Run reads state_ again after them and busy_ holds back a nested
 * Complete.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "engine/tween/Sequence.h"

namespace engine {

namespace {

float SanitizeSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Error(std::string("Tween: ") + what + " of " + std::to_string(seconds) + " s is not a time; using 0");
    return 0;
}

}  // namespace

Tween::Tween(float duration) : duration_(SanitizeSeconds(duration, "a duration")) {}

std::string Tween::Describe() const { return id_.empty() ? "a tween" : "tween \"" + id_ + "\""; }

void Tween::SetEase(Ease ease) {
    if (!UsesEase()) {
        Log::Error("Tween: a sequence plays its tweens on a straight timeline; ease each tween instead");
        return;
    }
    ease_ = ease;
    // EasedFraction prefers a curve, so an old one would hide the new ease.
    curve_.reset();
}

void Tween::SetEase(const AnimationCurve& curve) {
    if (!UsesEase()) {
        Log::Error("Tween: a sequence plays its tweens on a straight timeline; ease each tween instead");
        return;
    }
    curve_ = std::make_shared<const AnimationCurve>(curve);
}

void Tween::SetDelay(float seconds) {
    if (parent_ || started_ || clock_ > 0) {
        Log::Error("Tween: the delay of " + Describe() + " can no longer change (it has started or is in a sequence)");
        return;
    }
    delay_ = SanitizeSeconds(seconds, "a delay");
}

void Tween::SetLoops(int loops, LoopType type) {
    if (parent_) {
        Log::Error("Tween: the loops of " + Describe() + " are fixed by its sequence");
        return;
    }
    if (loops < kInfiniteLoops) {
        Log::Error("Tween: " + std::to_string(loops) + " loops asked for " + Describe() + "; use -1 for endless");
        return;
    }
    if (type == LoopType::Yoyo && !SupportsYoyo()) {
        Log::Error("Tween: a sequence can only loop by restarting");
        return;
    }
    // Run takes loops_ - 1 as the number of the last loop, so 0 is stored as 1.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
}

bool Tween::IsActive() const {
    for (const Tween* t = this; t; t = t->parent_)
        if (t->state_ != TweenState::Active) return false;
    return true;
}

// Only the root's pause counts: Step looks at paused_, while Goto, which drives the tweens in a
// sequence, does not.
bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    const Tween* root = this;
    while (root->parent_) root = root->parent_;
    return !root->paused_;
}

double Tween::Span() const {
    if (loops_ == kInfiniteLoops) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

// With 3 loops of 2 s and 5 s played, this gives 5/6 with loops and 0.5 without. A killed or lost
// tween keeps the fraction its clock stopped at.
float Tween::ElapsedPercentage(bool includeLoops) const {
    if (state_ == TweenState::Completed) return 1;
    if (!started_) return 0;
    if (duration_ <= 0) return 1;
    double played = std::max(0.0, clock_ - delay_);
    if (includeLoops && loops_ != kInfiniteLoops)
        return static_cast<float>(std::min(1.0, played / (duration_ * loops_)));
    // The end of the last loop reads 1, not the 0 of a loop that never comes.
    if (loops_ != kInfiniteLoops && played >= duration_ * loops_) return 1;
    return static_cast<float>(std::fmod(played, duration_) / duration_);
}

float Tween::EasedFraction(double local) const {
    float f = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    if (curve_) return curve_->Evaluate(f);
    // Pinned, so the ends are exact whatever rounding a curve's formula does at 0 and 1.
    if (f == 0 || f == 1) return f;
    return Evaluate(ease_, f);
}

void Tween::Step(double dt) {
    if (state_ != TweenState::Active) return;
    // Comes before the pause check, so a paused tween still ends when its target dies.
    if (!TargetAlive()) {
        Lose();
        return;
    }
    if (paused_) return;
    Goto(clock_ + dt);
}

void Tween::Goto(double t) { Run(t, false); }

void Tween::Complete() {
    if (state_ != TweenState::Active) return;
    if (busy_) {
        completeRequested_ = true;  // the running step finishes the job when the callback returns
        return;
    }
    Run(clock_, true);
}

void Tween::Kill() {
    if (state_ != TweenState::Active) return;
    state_ = TweenState::Killed;
    if (!parent_ && onKill_) onKill_();
}

void Tween::Run(double t, bool toEnd) {
    if (state_ != TweenState::Active) return;
    if (!TargetAlive()) {
        Lose();
        return;
    }
    clock_ = std::max(0.0, t);
    // Complete gets past this even during the delay, so the tween still reads its start values
    // before it jumps to the end.
    if (!toEnd && clock_ < delay_) return;

    busy_ = true;
    bool finished = false;
    if (!started_) {
        started_ = true;
        Startup();
        if (onStart_) onStart_();
    }
    if (state_ == TweenState::Active) {
        // Where in which loop the tween stands.
        int loop = 0;
        double local = duration_;
        double played = clock_ - delay_;
        if (toEnd) {
            if (loops_ == kInfiniteLoops) {
                // Endless loops of 2 s with 5 s played stand in loop 2, so the clock moves to 6 s
                // past the delay.
                loop = duration_ > 0 ? static_cast<int>(std::floor(std::max(0.0, played) / duration_)) : 0;
            } else {
                loop = loops_ - 1;
            }
            clock_ = delay_ + duration_ * (loop + 1);
            finished = true;
        } else if (duration_ <= 0) {
            // An endless tween of no length ends at once, as there is no loop length to divide the
            // time by.
            loop = loops_ == kInfiniteLoops ? 0 : loops_ - 1;
            finished = true;
        } else if (loops_ != kInfiniteLoops && clock_ + Time::kEpsilon >= Span()) {
            // Frame steps that add up to the span in float arithmetic land a hair short of it.
            loop = loops_ - 1;
            finished = true;
        } else {
            loop = static_cast<int>(std::floor(played / duration_));
            local = played - static_cast<double>(loop) * duration_;
        }
        // 0.5 s into loop 1 of a 2 s yoyo shows 1.5 s. Finishing after two such loops turns 2 s
        // into 0, the start value.
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) local = duration_ - local;

        if (!Render(local, loop)) {
            Lose();
        } else if (state_ == TweenState::Active && onUpdate_) {
            onUpdate_();
        }
    }
    busy_ = false;
    if (state_ != TweenState::Active) return;
    // A Complete from onStart_ or onUpdate_ is carried out here. The second Run goes straight to
    // the end, so it cannot reach this branch again; onUpdate_ fires once more for the end value.
    if (!finished && completeRequested_) {
        completeRequested_ = false;
        Run(clock_, true);
        return;
    }
    completeRequested_ = false;
    if (finished) Finish();
}

void Tween::Finish() {
    // Set before the callbacks, so a Kill from onComplete_ is ignored and onKill_ does not fire
    // twice.
    state_ = TweenState::Completed;
    if (onComplete_) onComplete_();
    if (!parent_ && onKill_) onKill_();
}

// started_ stays set, so Run does not call Startup again and the first start values are kept.
void Tween::Rewind() {
    state_ = TweenState::Active;
    clock_ = 0;
    completeRequested_ = false;
}

void Tween::ShowStart() {
    if (started_ && TargetAlive()) Render(0, 0);
}

// A tween with no target matches nothing, not even a null handle.
bool Tween::IsBoundTo(const Ref<Object>& target, std::optional<std::string_view> id) const {
    return hasTarget() && target_ == target && (!id || id_ == *id);
}

}  // namespace engine
