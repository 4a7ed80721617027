#pragma once
// Placed on a control: its action shows a tooltip next to `target` with `textKey`, where every
// two-character "\n" written in scene data becomes a line break.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Quorvel {

class TooltipViewer : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // its world position anchors the tooltip (default: this object)
    engine::Vec2 offset;
    std::string textKey;

    void ShowTooltip();
};

}  // namespace Quorvel
