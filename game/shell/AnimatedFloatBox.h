#pragma once
// The floating-point twin of AnimatedNumberBox. A new target does not first jump to the old one:
// the count goes on from the number shown at that moment. Numbers may be rounded down to steps
// of 1 / (10 x floatingPointCount) (see Rounded).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class AnimatedFloatBox : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::Label> Label;  // may be absent
    std::string _postString;
    std::string _preString;
    float tweenDuration = 1;
    bool showNumberSeparator = false;
    int floatingPointCount = 3;
    bool showWithFloatingPointCount = false;

    engine::Event<> onChanged;
    engine::Event<> onRaised;

    float lastShownValue = 0;

    float value() const { return _useVirtualValue ? _virtualValue : _value; }
    void value(float v);
    // The shown number: frozen, animated while a count runs, else the target.
    float currentValue() const;

    bool useVirtualValue() const { return _useVirtualValue; }
    void useVirtualValue(bool frozen);
    void startVirtualMode();
    void stopVirtualMode();
    void virtualValue(float v);
    void preString(const std::string& text);
    void postString(const std::string& text);
    void tweenValue(float v);

    // floor(x * k) / k with k = 10 x floatingPointCount (1 when the count is 0 or less).
    float convertToFloatingPoint(float x) const;
    bool isTweening() const { return isTweening_; }

private:
    void Redraw();
    void CountTo(float target);

    bool isTweening_ = false;
    engine::TweenHandle tween_;
    float _value = 0;
    bool _useVirtualValue = false;
    float _virtualValue = 0;
    float _tweenValue = 0;
};

}  // namespace Quorvel
