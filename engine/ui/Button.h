#pragma once
// A pressable control: raises its events while interactable. A click is a press and a release on
// the button that did not turn into a drag.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onPointerDown;
    Event<> onPointerUp;
    Event<> onClick;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    bool downSent_ = false;
};

}  // namespace engine
