#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    downSent_ = IsInteractable();
    if (downSent_) onPointerDown.Raise();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // The release pairs with the press it answers, even if the button turned off in between.
    if (downSent_) onPointerUp.Raise();
    downSent_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
