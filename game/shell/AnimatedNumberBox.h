#pragma once
// An integer counter on a label (see AnimatedValueBox). A new target set while a count still runs
// first jumps to the old target, so every count starts from a target that was set.
#include "game/shell/AnimatedValueBox.h"

namespace Quorvel {

class AnimatedNumberBox : public AnimatedValueBox<int> {
public:
    using AnimatedValueBox<int>::currentValue;
    // Shows v at once and makes it the target.
    void currentValue(int v);

protected:
    int CountStart() const override { return _value; }
    std::string FormatNumber(int n) const override;
};

}  // namespace Quorvel
