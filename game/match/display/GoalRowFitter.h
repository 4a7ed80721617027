#pragma once
// Keeps the goal row inside its panel: when the icons laid side by side are wider than the row,
// the row shrinks evenly until they fit; otherwise it stays at full size.
#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

namespace Quorvel {

class GoalRowFitter : public engine::Component, public engine::LayoutController {
public:
    void ApplyLayout() override;
};

}  // namespace Quorvel
