/*
 * Keeps the target (_value, _max) apart from the shown pair (_currentValue, _currentMax), which
 * Redraw turns into fill and label. A new target starts a linear tween whose steps pass through
 * SetShown to Redraw, while currentValue and currentMax change target and shown number together.
 * In frozen mode Redraw takes _virtualValue instead, and stopVirtualMode makes that number the
 * start of the next move.
 */
#include "game/shell/AnimatedProgressBox.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/shell/NumberText.h"

namespace Quorvel {

float AnimatedProgressBox::R(float x) const {
    // With the default count of 3, k is 30, so 0.55 becomes floor(16.5) / 30, about 0.533.
    const float k = floatingPointCount > 0 ? 10.0f * static_cast<float>(floatingPointCount) : 1.0f;
    return std::floor(x * k) / k;
}

void AnimatedProgressBox::value(float v) {
    // Set the maximum before the value: while _max is still 0, a positive v is lowered to 0 here.
    if (dontAllowValueAboveMax && v > R(_max)) v = R(_max);
    if (_useVirtualValue) {
        _value = v;
        return;
    }
    // Compares targets, not the shown number, so setting the same target again lets a running move
    // go on.
    if (v == _value) return;
    _value = v;
    internalValueTween_.Kill();
    MoveShownTo(v);
}

void AnimatedProgressBox::currentValue(float v) {
    if (v == _currentValue) return;
    internalValueTween_.Kill();
    _currentValue = v;
    _value = v;
    Redraw();
}

void AnimatedProgressBox::currentMax(float v) {
    if (v == _currentMax) return;
    _currentMax = v;
    _max = v;
    Redraw();
}

void AnimatedProgressBox::showProgress(bool show) {
    if (show == _showProgress) return;
    _showProgress = show;
    if (engine::Image* image = sprite.get()) image->setEnabled(show);
}

void AnimatedProgressBox::useVirtualValue(bool frozen) {
    if (frozen) startVirtualMode();
    else stopVirtualMode();
}

void AnimatedProgressBox::startVirtualMode() {
    if (_useVirtualValue) return;
    _useVirtualValue = true;
    _virtualValue = _value;
}

void AnimatedProgressBox::stopVirtualMode() {
    if (!_useVirtualValue) return;
    _useVirtualValue = false;
    if (_virtualValue == _value) return;
    internalValueTween_.Kill();
    // MoveShownTo starts from _currentValue, so the frozen number has to be stored there first.
    SetShown(_virtualValue);
    MoveShownTo(_value);
}

void AnimatedProgressBox::virtualValue(float v) {
    if (!_useVirtualValue || v == _virtualValue) return;
    _virtualValue = v;
    Redraw();
}

void AnimatedProgressBox::MoveShownTo(float target) {
    const float from = R(_currentValue);
    const float span = R(_max);
    // With no usable length or speed there is nothing to animate over: jump.
    if (span <= 0 || tweenDuration <= 0) {
        SetShown(target);
        return;
    }
    // Distance as a share of the bar, divided by speed: from 20 to 70 with a maximum of 100 and a
    // tweenDuration of 2 takes 50 / 100 / 2 = 0.25 seconds.
    const float seconds = std::fabs(from - target) / span / tweenDuration;
    // The callbacks can run after this call has returned, so they hold a Ref and test it before
    // touching the box.
    engine::Ref<AnimatedProgressBox> self(this);
    internalValueTween_ = engine::tween::FromTo([self] { return self ? self->_currentValue : 0.0f; },
                                                       [self](float v) {
                                                           if (self) self->SetShown(v);
                                                       },
                                                       from, target, seconds)
                              .SetEase(engine::Ease::Linear)
                              .SetTarget(engine::Ref<engine::Object>(this))
                              .OnComplete([self] {
                                  if (self) self->internalValueTween_ = {};
                              });
}

void AnimatedProgressBox::SetShown(float v) {
    if (v == _currentValue) return;
    _currentValue = v;
    Redraw();
}

void AnimatedProgressBox::Redraw() {
    const float s = _useVirtualValue ? _virtualValue : _currentValue;
    float fraction = 0;
    if (_currentMax > 0) {
        // Cuts the value but not the maximum: 2.7 of 4 fills 2 / 4 = 0.5.
        if (showInteger) fraction = std::trunc(s) / _currentMax;
        else if (showWithFloatingPointCount) fraction = R(_currentMax) > 0 ? R(s) / R(_currentMax) : 0;
        else fraction = s / _currentMax;
    }
    // Squeezes the fraction into the range from progressMin to 1: with progressMin 0.1, a fraction
    // of 0.5 fills 0.55.
    if (engine::Image* image = sprite.get()) image->fillAmount = progressMin + (1 - progressMin) * fraction;
    if (engine::Label* label = TextLabel.get()) {
        if (showAsPercent) label->text = NumberText::WholePart(s) + "%";
        else
            label->text = (showInteger ? NumberText::WholePart(s) : NumberText::Plain(s)) + "/" +
                          NumberText::Plain(R(_currentMax));
    }
    onChanged.Raise();
}

}  // namespace Quorvel
