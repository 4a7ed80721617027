#pragma once
// An invisible raycast target with pointer events: it takes taps over its rectangle without
// drawing anything (a tap-anywhere-to-continue area, a tutorial's hand target).
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class HitArea : public Graphic, public PointerHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onClick;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Raise(e); }
};

}  // namespace engine
