/*
 * Tracks whether a control is held and tints its graphic to match. The pointer and disable
 * callbacks set pressed_, and ApplyTint picks the colour, with the disabled state winning over the
 * pressed one.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::StateAt(gameObject()).interactable; }

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // the graphic may come after
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable()) g->tint = colors.disabled;
    else g->tint = pressed_ ? colors.pressed : colors.normal;
}

// Polled each frame because the public switch or a canvas group can change without calling this
// class.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not gated on IsInteractable(), so a control switched off while held does not stay pressed.
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine
