#pragma once
// A number on a label that counts towards each new target instead of jumping. In frozen
// ("virtual") mode it keeps showing a number its owner moves by hand (the reward fly effect steps
// it as each sprite lands) while new targets are stored quietly; leaving frozen mode counts from
// the frozen number to the target.
//
// Shown number: the frozen one in frozen mode; otherwise the animated one while a count runs;
// otherwise the target. The integer and floating-point boxes differ only in where a new count
// starts and in how the number is written, which they supply.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"

namespace Quorvel {

template <typename T>
class AnimatedValueBox : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::Label> Label;  // may be absent
    std::string _postString;
    std::string _preString;
    float tweenDuration = 1;  // seconds of one count
    bool showNumberSeparator = false;

    // Raised when the shown number changes, and when a higher target is set.
    engine::Event<> onChanged;
    engine::Event<> onRaised;

    T lastShownValue = 0;

    // The frozen number in frozen mode, otherwise the target.
    T value() const { return _useVirtualValue ? _virtualValue : _value; }
    // A new target: counts to it over tweenDuration from CountStart(), or only stores it in frozen
    // mode.
    void value(T v);
    T currentValue() const;

    bool useVirtualValue() const { return _useVirtualValue; }
    void useVirtualValue(bool frozen);
    void startVirtualMode();
    void stopVirtualMode();
    // Moves the frozen number (frozen mode only).
    void virtualValue(T v);
    void preString(const std::string& text);
    void postString(const std::string& text);
    // One step of a count.
    void tweenValue(T v);

    bool isTweening() const { return isTweening_; }
    const engine::TweenHandle& lastTween() const { return lastTween_; }

protected:
    // Where a count towards a new target starts while the box is not frozen.
    virtual T CountStart() const = 0;
    virtual std::string FormatNumber(T n) const = 0;

    void Redraw();
    void CountTo(T target);

    bool isTweening_ = false;
    engine::TweenHandle lastTween_;
    T _value = 0;
    bool _useVirtualValue = false;
    T _virtualValue = 0;
    T _tweenValue = 0;
};

extern template class AnimatedValueBox<int>;
extern template class AnimatedValueBox<float>;

}  // namespace Quorvel
