#pragma once
// A fill bar with an optional label ("value/max" or "42%") whose shown value moves towards each
// new target at a fixed speed: tweenDuration whole bar lengths per second, linearly. Values are
// read rounded down to steps of 1 / (10 x floatingPointCount) (see R). In frozen mode the bar
// shows a value its owner moves by hand; leaving it moves from there to the target.
//
// A maximum of 0 or less shows an empty fill (progressMin) and makes every move instant.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class AnimatedProgressBox : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::Image> sprite;      // its fill amount shows the progress
    engine::Ref<engine::Label> TextLabel;  // optional
    float progressMin = 0;                 // fill shown at zero progress
    float tweenDuration = 1;               // bar lengths per second
    int floatingPointCount = 3;
    bool showWithFloatingPointCount = false;
    bool showInteger = false;
    bool showAsPercent = false;
    bool dontAllowValueAboveMax = true;

    // Raised at every redraw, changed or not.
    engine::Event<> onChanged;

    // R of the frozen value in frozen mode, otherwise R of the target.
    float value() const { return R(_useVirtualValue ? _virtualValue : _value); }
    float realValue() const { return _value; }
    // A new target (lowered to the maximum when dontAllowValueAboveMax); the shown value moves to
    // it at the bar's speed, or only the target is stored in frozen mode.
    void value(float v);
    float currentValue() const { return R(_currentValue); }
    // Shows v at once and makes it the target.
    void currentValue(float v);
    float currentMax() const { return R(_currentMax); }
    void currentMax(float v);
    float max() const { return R(_max); }
    void showProgress(bool show);

    void startVirtualMode();
    void stopVirtualMode();
    bool isInVirtualMode() const { return _useVirtualValue; }
    bool useVirtualValue() const { return _useVirtualValue; }
    void useVirtualValue(bool frozen);
    void virtualValue(float v);

    const engine::TweenHandle& internalValueTween() const { return internalValueTween_; }

    // floor(x * k) / k with k = 10 x floatingPointCount, not 10 to its power (1 when the count is
    // 0 or less).
    float R(float x) const;

private:
    void MoveShownTo(float target);
    void SetShown(float v);
    void Redraw();

    engine::TweenHandle internalValueTween_;
    float _value = 0;
    float _max = 0;
    float _currentValue = 0;
    float _currentMax = 0;
    bool _useVirtualValue = false;
    float _virtualValue = 0;
    bool _showProgress = true;
};

}  // namespace Quorvel
