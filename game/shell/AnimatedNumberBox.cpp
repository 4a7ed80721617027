/*
 * Supplies the integer box's immediate set and its number text.
 */
#include "game/shell/AnimatedNumberBox.h"

#include "game/shell/NumberText.h"

namespace Quorvel {

void AnimatedNumberBox::currentValue(int v) {
    // Stopped first, since a later step would put the count's number back on the label.
    lastTween_.Kill();
    isTweening_ = false;
    _value = v;
    Redraw();
}

std::string AnimatedNumberBox::FormatNumber(int n) const {
    return showNumberSeparator ? NumberText::Grouped(n) : std::to_string(n);
}

}  // namespace Quorvel
