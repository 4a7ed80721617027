#pragma once
// Scroll view helpers.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace Quorvel {

class ScrollRectExtensions {
public:
    // The content position that brings `child` into view: minus the viewport's local position
    // plus the child's, after the layout is brought up to date.
    static engine::Vec2 GetSnapToPositionToBringChildIntoView(engine::ScrollView& scrollView, engine::RectTransform& child);
};

}  // namespace Quorvel
