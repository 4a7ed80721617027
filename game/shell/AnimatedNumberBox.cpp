#include "game/shell/AnimatedNumberBox.h"

#include "engine/tween/Tweens.h"
#include "game/shell/NumberText.h"

namespace Quorvel {

int AnimatedNumberBox::currentValue() const {
    if (_useVirtualValue) return _virtualValue;
    return isTweening_ ? _tweenValue : _value;
}

void AnimatedNumberBox::value(int v) {
    if (v > _value) onRaised.Raise();
    if (_useVirtualValue) {
        _value = v;
        return;
    }
    if (v == _value) return;
    lastTween_.Kill();
    // A count still under way finishes at once, so every count starts from a target that was set.
    tweenValue(_value);
    CountTo(v);
    _value = v;
}

void AnimatedNumberBox::currentValue(int v) {
    lastTween_.Kill();
    isTweening_ = false;
    _value = v;
    Redraw();
}

void AnimatedNumberBox::useVirtualValue(bool frozen) {
    if (frozen) startVirtualMode();
    else stopVirtualMode();
}

void AnimatedNumberBox::startVirtualMode() {
    if (_useVirtualValue) return;
    _useVirtualValue = true;
    // The target, not whatever a running count shows now; the next redraw shows it.
    _virtualValue = _value;
}

void AnimatedNumberBox::stopVirtualMode() {
    if (!_useVirtualValue) return;
    _useVirtualValue = false;
    if (_virtualValue == _value) return;
    lastTween_.Kill();
    tweenValue(_virtualValue);
    CountTo(_value);
}

void AnimatedNumberBox::virtualValue(int v) {
    if (!_useVirtualValue || v == _virtualValue) return;
    _virtualValue = v;
    Redraw();
}

void AnimatedNumberBox::preString(const std::string& text) {
    if (text == _preString) return;
    _preString = text;
    Redraw();
}

void AnimatedNumberBox::postString(const std::string& text) {
    if (text == _postString) return;
    _postString = text;
    Redraw();
}

void AnimatedNumberBox::tweenValue(int v) {
    if (v == _tweenValue) return;
    isTweening_ = true;
    _tweenValue = v;
    Redraw();
}

void AnimatedNumberBox::CountTo(int target) {
    engine::Ref<AnimatedNumberBox> self(this);
    isTweening_ = true;
    lastTween_ = engine::tween::To([self] { return self ? self->_tweenValue : 0; },
                                        [self](int v) {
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

void AnimatedNumberBox::Redraw() {
    const int n = currentValue();
    if (engine::Label* label = Label.get()) {
        label->text = _preString + (showNumberSeparator ? NumberText::Grouped(n) : std::to_string(n)) + _postString;
    }
    if (n != lastShownValue) {
        onChanged.Raise();
        lastShownValue = n;
    }
}

}  // namespace Quorvel
