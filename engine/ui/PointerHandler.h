#pragma once
// What the event system tells a UI component about the primary pointer. The event system sends a
// press to the first handler at or above the top-most hit, and a drag to the first drag handler at
// or above it (a button inside a scroll view: the button gets the press, the view the drag).
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event of this press
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Takes presses (down, up, click).
    virtual bool WantsPointer() const { return true; }
    // Takes drags.
    virtual bool WantsDrag() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // A press and release on this handler that did not become a drag.
    virtual void OnPointerClick(const PointerEventData&) {}
    // To the drag handler at the press, before the drag threshold is passed (stop any coasting).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // The event system's selection moved elsewhere.
    virtual void OnDeselect() {}
};

}  // namespace engine
