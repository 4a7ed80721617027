#pragma once
// A viewport (clipped) over a larger content rectangle that the player drags. The content stays
// within the viewport's edges; with inertia it coasts after a release and slows down. The
// normalized position is 0..1 on each axis: x 0 shows the left edge, y 1 shows the top.
//
// Build: the scroll view's object (with a raycast target, so drags on empty space land) holds
// the viewport (with a RectMask), which holds the content.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
public:
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    Vec2 velocity() const { return velocity_; }
    // Stops coasting.
    void StopMovement() { velocity_ = {}; }

    bool WantsPointer() const override { return false; }
    bool WantsDrag() const override { return true; }
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Update() override;

private:
    // Content's lower-left corner and size, and the viewport's rectangle, in the viewport's space.
    bool Bounds(Vec2& contentMin, Vec2& contentSize, Rect& view);
    // Moves the content by delta (viewport units), kept within the edges; returns what was applied.
    Vec2 MoveContent(Vec2 delta);
    Vec2 ViewportDelta(Vec2 screenFrom, Vec2 screenTo);

    Vec2 velocity_;
    bool dragging_ = false;
};

}  // namespace engine
