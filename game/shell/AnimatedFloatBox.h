#pragma once
// The floating-point counter on a label (see AnimatedValueBox). A new target does not first jump to
// the old one: the count goes on from the number shown at that moment. Numbers may be rounded down
// to steps of 1 / (10 x floatingPointCount) (see convertToFloatingPoint).
#include "game/shell/AnimatedValueBox.h"

namespace Quorvel {

class AnimatedFloatBox : public AnimatedValueBox<float> {
public:
    int floatingPointCount = 3;
    bool showWithFloatingPointCount = false;

    // floor(x * k) / k with k = 10 x floatingPointCount (1 when the count is 0 or less).
    float convertToFloatingPoint(float x) const;

protected:
    float CountStart() const override { return currentValue(); }
    std::string FormatNumber(float n) const override;
};

}  // namespace Quorvel
