#pragma once
// The layout rectangle of a UI element, in canvas units, relative to its parent's rectangle.
//
// The anchors are fractions of the parent rectangle; when anchorMin == anchorMax the element has a
// fixed size (sizeDelta), otherwise it stretches with the parent and sizeDelta is what it adds to the
// anchored span. anchoredPosition places the pivot relative to the anchor point. The element's local
// space has its origin at the pivot, and the rectangle drives the object's Transform localPosition,
// so scale, rotation and world positions come from the ordinary transform chain. A move of the
// Transform made by anything else (a tween, say) is taken into the anchored position.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);

    // Corner offsets from the anchor corners (lower-left and upper-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Stretches over the whole parent, inset by these margins.
    void SetInsets(float left, float top, float right, float bottom);
    // Keeps the anchors and gives the rectangle this size.
    void SetSize(Vec2 size);

    // The rectangle in this element's local space (origin at the pivot), canvas units.
    Rect rect() const;
    Vec2 size() const;
    RectTransform* parentRect() const;
    // Nearest canvas above (or on) this object, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Lower-left, upper-left, upper-right, lower-right: in the canvas's world, then in screen pixels
    // (origin top-left, y down).
    std::array<Vec3, 4> GetWorldCorners();
    std::array<Vec2, 4> GetScreenCorners();
    // Axis-aligned bounds of the screen corners; x, y is the top-left corner.
    Rect ScreenBounds();
    // The screen point in this element's local space (nullopt when there is no canvas).
    std::optional<Vec2> ScreenToLocalPoint(Vec2 screenPixels);
    bool ContainsScreenPoint(Vec2 screenPixels);

    // Writes the pivot position into the Transform. The canvas runs it for every element before it
    // raycasts or draws; the corner queries above run it along their own chain.
    void Apply();

private:
    Vec2 AnchorReferencePoint() const;  // in the parent's local space
    Vec2 LocalXY() const;
    void WritePosition();

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};
    Vec2 written_{};
    bool hasWritten_ = false;
};

// A child object carrying a RectTransform, for building UI trees in code.
GameObject& CreateUiObject(GameObject& parent, std::string name);

}  // namespace engine
