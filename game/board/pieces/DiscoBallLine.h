#pragma once
// A two-point beam: the light a disco ball throws at a block. The second point can be moved on
// its own, or grown out from the first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace Quorvel {

class DiscoBallLine : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.5f;

    engine::Ref<engine::LineRenderer> lineRenderer;

    engine::Vec3 PointTo() const;
    void SetPointTo(engine::Vec3 worldPoint);
    // Both points at `from`, then the second point travels to `to` in 0.5 s, linear.
    void PointFromTo(engine::Vec3 from, engine::Vec3 to);
};

}  // namespace Quorvel
