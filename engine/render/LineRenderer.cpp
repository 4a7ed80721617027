/*
 * Stores a list of points and draws it as connected thick segments: Draw takes the points in world
 * space, projects each to the screen once and joins it to the one before.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 point) {
    // Negative indices are ignored. An index past the end grows the list, so setting index 4 on an
    // empty list leaves four default points before it.
    if (index < 0) return;
    if (static_cast<size_t>(index) >= points_.size()) points_.resize(static_cast<size_t>(index) + 1);
    points_[static_cast<size_t>(index)] = point;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return points_;
    Affine2 m = transform().localToWorld();
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (Vec3 p : points_) out.push_back(m.Apply(p));
    return out;
}

void LineRenderer::Draw(RenderContext& ctx) {
    // A fully transparent colour or a width of zero also ends here, before any points are copied.
    if (points_.size() < 2 || color.a <= 0 || width <= 0) return;
    float px = width * ctx.camera.pixelsPerUnit();
    std::vector<Vec3> world = WorldPositions();
    Vec2 prev = ctx.camera.WorldToScreenPoint(world[0]);
    for (size_t i = 1; i < world.size(); ++i) {
        Vec2 p = ctx.camera.WorldToScreenPoint(world[i]);
        ctx.device.DrawLine(prev, p, px, color);
        // Round joints hide the notch between segments at an angle (opaque lines only: a see-through
        // joint would show as a darker spot).
        if (i + 1 < world.size() && px > 2 && color.a >= 1) ctx.device.FillCircle(p, px / 2, color);
        prev = p;
    }
}

}  // namespace engine
