/*
 * Chooses the label's number from three stored ones: the target _value, the running count
 * _tweenValue and the frozen _virtualValue. A new target takes its start from the subclass's
 * CountStart, places the count there and lets CountTo tween onwards, with each changed step going
 * through tweenValue to Redraw. Leaving frozen mode takes the same path, starting from the frozen
 * number.
 */
#include "game/shell/AnimatedValueBox.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

template <typename T>
T AnimatedValueBox<T>::currentValue() const {
    if (_useVirtualValue) return _virtualValue;
    return isTweening_ ? _tweenValue : _value;
}

template <typename T>
void AnimatedValueBox<T>::value(T v) {
    // Raised before the target is stored, in frozen mode too, so a handler still finds the old
    // target in _value.
    if (v > _value) onRaised.Raise();
    if (_useVirtualValue) {
        _value = v;
        return;
    }
    if (v == _value) return;
    // Must be read before _value and _tweenValue change, as the subclasses start from them. If a
    // count from 0 to 10 shows 4 when 20 is set, the integer box restarts at 10 and the
    // floating-point box at 4.
    const T from = CountStart();
    lastTween_.Kill();
    tweenValue(from);
    CountTo(v);
    _value = v;
}

template <typename T>
void AnimatedValueBox<T>::useVirtualValue(bool frozen) {
    if (frozen) startVirtualMode();
    else stopVirtualMode();
}

template <typename T>
void AnimatedValueBox<T>::startVirtualMode() {
    if (_useVirtualValue) return;
    _useVirtualValue = true;
    // The target, not whatever a running count shows now; the next redraw shows it.
    _virtualValue = _value;
}

template <typename T>
void AnimatedValueBox<T>::stopVirtualMode() {
    if (!_useVirtualValue) return;
    _useVirtualValue = false;
    if (_virtualValue == _value) return;
    lastTween_.Kill();
    tweenValue(_virtualValue);
    CountTo(_value);
}

template <typename T>
void AnimatedValueBox<T>::virtualValue(T v) {
    if (!_useVirtualValue || v == _virtualValue) return;
    _virtualValue = v;
    Redraw();
}

template <typename T>
void AnimatedValueBox<T>::preString(const std::string& text) {
    if (text == _preString) return;
    _preString = text;
    Redraw();
}

template <typename T>
void AnimatedValueBox<T>::postString(const std::string& text) {
    if (text == _postString) return;
    _postString = text;
    Redraw();
}

template <typename T>
void AnimatedValueBox<T>::tweenValue(T v) {
    if (v == _tweenValue) return;
    isTweening_ = true;
    _tweenValue = v;
    Redraw();
}

template <typename T>
void AnimatedValueBox<T>::CountTo(T target) {
    engine::Ref<AnimatedValueBox> self(this);
    // Needed although tweenValue sets it too: that returns early when the start equals
    // _tweenValue, as in a first count from 0.
    isTweening_ = true;
    lastTween_ = engine::tween::To([self] { return self ? self->_tweenValue : T(0); },
                                   [self](T v) {
                                       if (self) self->tweenValue(v);
                                   },
                                   target, tweenDuration)
                     .SetTarget(engine::Ref<engine::Object>(this))
                     .OnComplete([self] {
                         if (!self) return;
                         // From here currentValue returns _value, so the last redraw shows the
                         // exact target.
                         self->isTweening_ = false;
                         self->Redraw();
                     });
}

template <typename T>
void AnimatedValueBox<T>::Redraw() {
    const T n = currentValue();
    if (engine::Label* label = Label.get()) label->text = _preString + FormatNumber(n) + _postString;
    // A new prefix or suffix rewrites the label without raising onChanged, because the number is
    // the same.
    if (n != lastShownValue) {
        onChanged.Raise();
        lastShownValue = n;
    }
}

// The member bodies are visible only here, so a box of another type needs its own line here.
template class AnimatedValueBox<int>;
template class AnimatedValueBox<float>;

}  // namespace Quorvel
