#include "game/shell/AnimatedFloatBox.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/shell/NumberText.h"

namespace Quorvel {

float AnimatedFloatBox::convertToFloatingPoint(float x) const {
    // Ten times the count, not ten to its power: the default 3 gives steps of 1/30.
    const float k = floatingPointCount > 0 ? 10.0f * static_cast<float>(floatingPointCount) : 1.0f;
    return std::floor(x * k) / k;
}

float AnimatedFloatBox::currentValue() const {
    if (_useVirtualValue) return _virtualValue;
    return isTweening_ ? _tweenValue : _value;
}

void AnimatedFloatBox::value(float v) {
    if (v > _value) onRaised.Raise();
    if (_useVirtualValue) {
        _value = v;
        return;
    }
    if (v == _value) return;
    const float from = currentValue();
    tween_.Kill();
    tweenValue(from);
    CountTo(v);
    _value = v;
}

void AnimatedFloatBox::useVirtualValue(bool frozen) {
    if (frozen) startVirtualMode();
    else stopVirtualMode();
}

void AnimatedFloatBox::startVirtualMode() {
    if (_useVirtualValue) return;
    _useVirtualValue = true;
    _virtualValue = _value;
}

void AnimatedFloatBox::stopVirtualMode() {
    if (!_useVirtualValue) return;
    _useVirtualValue = false;
    if (_virtualValue == _value) return;
    tween_.Kill();
    tweenValue(_virtualValue);
    CountTo(_value);
}

void AnimatedFloatBox::virtualValue(float v) {
    if (!_useVirtualValue || v == _virtualValue) return;
    _virtualValue = v;
    Redraw();
}

void AnimatedFloatBox::preString(const std::string& text) {
    if (text == _preString) return;
    _preString = text;
    Redraw();
}

void AnimatedFloatBox::postString(const std::string& text) {
    if (text == _postString) return;
    _postString = text;
    Redraw();
}

void AnimatedFloatBox::tweenValue(float v) {
    if (v == _tweenValue) return;
    isTweening_ = true;
    _tweenValue = v;
    Redraw();
}

void AnimatedFloatBox::CountTo(float target) {
    engine::Ref<AnimatedFloatBox> self(this);
    isTweening_ = true;
    tween_ = engine::tween::To([self] { return self ? self->_tweenValue : 0.0f; },
                                      [self](float v) {
                                          if (self) self->tweenValue(v);
                                      },
                                      target, tweenDuration)
                 .SetTarget(engine::Ref<engine::Object>(this))
                 .OnComplete([self] {
                     if (!self) return;
                     self->isTweening_ = false;
                     self->Redraw();
                 });
}

void AnimatedFloatBox::Redraw() {
    const float n = currentValue();
    if (engine::Label* label = Label.get()) {
        std::string number = showNumberSeparator          ? NumberText::Grouped(n)
                             : showWithFloatingPointCount ? NumberText::Plain(convertToFloatingPoint(n))
                                                          : NumberText::Plain(n);
        label->text = _preString + number + _postString;
    }
    if (n != lastShownValue) {
        onChanged.Raise();
        lastShownValue = n;
    }
}

}  // namespace Quorvel
