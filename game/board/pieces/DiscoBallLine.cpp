/*
 * Drives a two-point line whose far end can be set directly or grown outward by a tween.
 */
#include "game/board/pieces/DiscoBallLine.h"

#include "engine/tween/Tweens.h"

namespace Quorvel {

namespace tween = engine::tween;

engine::Vec3 DiscoBallLine::PointTo() const {
    const engine::LineRenderer* line = lineRenderer.get();
    return line && line->positionCount() >= 2 ? line->GetPosition(1) : engine::Vec3{};
}

void DiscoBallLine::SetPointTo(engine::Vec3 worldPoint) {
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetPosition(1, worldPoint);
}

void DiscoBallLine::PointFromTo(engine::Vec3 from, engine::Vec3 to) {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->useWorldSpace = true;
    // Starts the beam at zero length and makes sure point 1 exists for the tween to move.
    line->SetPositions({from, from});
    engine::Ref<DiscoBallLine> self(this);
    // Stops a growth still running on this beam, so two tweens never fight over the end point; it
    // must come before the new tween takes the same target.
    tween::Kill(engine::Ref<engine::Object>(this));
    tween::To([self] { return self ? self->PointTo() : engine::Vec3{}; },
              [self](engine::Vec3 p) {
                  if (DiscoBallLine* l = self.get()) l->SetPointTo(p);
              },
              to, kGrowSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(engine::Ref<engine::Object>(this));
}

}  // namespace Quorvel
