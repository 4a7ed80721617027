#pragma once
// Fits its rectangle to the screen's safe area (clear of notches and rounded corners). It reads the
// screen in every layout pass and applies again whenever the size or the safe area changed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class SafeArea : public Component, public LayoutController {
public:
    void ApplyLayout() override;
    // How many times the rectangle was refitted.
    int applyCount() const { return applyCount_; }

private:
    Rect lastArea_{};
    Vec2 lastScreen_{};
    bool applied_ = false;
    int applyCount_ = 0;
};

}  // namespace engine
