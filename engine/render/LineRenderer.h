#pragma once
// A polyline of two or more points, drawn as quads of a given width with round joints.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float width = 0.1f;     // world units
    Color color;
    bool useWorldSpace = true;  // false: points are in this object's local space

    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows the list as needed.
    void SetPosition(int index, Vec3 point);
    Vec3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)); }

    // The points in world space.
    std::vector<Vec3> WorldPositions() const;

    void Draw(RenderContext& context) override;

private:
    std::vector<Vec3> points_;
};

}  // namespace engine
