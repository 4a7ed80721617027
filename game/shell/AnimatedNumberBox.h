#pragma once
// An integer counter on a label that counts towards each new target instead of jumping. In frozen
// ("virtual") mode it keeps showing a number its owner moves by hand (the reward fly effect steps
// it as each sprite lands) while new targets are stored quietly; leaving frozen mode counts from
// the frozen number to the target.
//
// Shown number: the frozen one in frozen mode; otherwise the animated one while a count runs;
// otherwise the target.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class AnimatedNumberBox : public engine::Component {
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

    int lastShownValue = 0;

    // The frozen number in frozen mode, otherwise the target.
    int value() const { return _useVirtualValue ? _virtualValue : _value; }
    // A new target: counts to it over tweenDuration (from the old target, where a count that was
    // still running jumps first), or only stores it in frozen mode.
    void value(int v);
    int currentValue() const;
    // Shows v at once and makes it the target.
    void currentValue(int v);

    bool useVirtualValue() const { return _useVirtualValue; }
    void useVirtualValue(bool frozen);
    void startVirtualMode();
    void stopVirtualMode();
    // Moves the frozen number (frozen mode only).
    void virtualValue(int v);
    void preString(const std::string& text);
    void postString(const std::string& text);
    // One step of a count.
    void tweenValue(int v);

    bool isTweening() const { return isTweening_; }
    const engine::TweenHandle& lastTween() const { return lastTween_; }

private:
    void Redraw();
    void CountTo(int target);

    bool isTweening_ = false;
    engine::TweenHandle lastTween_;
    int _value = 0;
    bool _useVirtualValue = false;
    int _virtualValue = 0;
    int _tweenValue = 0;
};

}  // namespace Quorvel
