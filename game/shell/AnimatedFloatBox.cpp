#include "game/shell/AnimatedFloatBox.h"

#include <cmath>

#include "game/shell/NumberText.h"

namespace Quorvel {

float AnimatedFloatBox::convertToFloatingPoint(float x) const {
    // Ten times the count, not ten to its power: the default 3 gives steps of 1/30.
    const float k = floatingPointCount > 0 ? 10.0f * static_cast<float>(floatingPointCount) : 1.0f;
    return std::floor(x * k) / k;
}

std::string AnimatedFloatBox::FormatNumber(float n) const {
    return showNumberSeparator          ? NumberText::Grouped(n)
           : showWithFloatingPointCount ? NumberText::Plain(convertToFloatingPoint(n))
                                        : NumberText::Plain(n);
}

}  // namespace Quorvel
