#pragma once
// Base of the controls a player presses (buttons, toggles, text fields): the interactable switch,
// which canvas groups above can turn off too, and a colour tint of the target graphic per state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    // Tinted by the state; defaults to a graphic on the same object.
    Ref<Graphic> targetGraphic;

    // Its own switch and every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    // The tint for the current state, applied after every frame's updates and before drawing.
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine
