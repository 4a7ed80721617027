/*
 * Looks up the button's animator and rect once on waking and handles the width through the rect.
 * Without a rect the width reads 0 and setting it does nothing.
 */
#include "game/home/PageNavigationButton.h"

#include "engine/core/GameObject.h"

namespace Quorvel {

void PageNavigationButton::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
}

float PageNavigationButton::width() const {
    const engine::RectTransform* rt = rectTransform.get();
    return rt ? rt->sizeDelta().x : 0;
}

void PageNavigationButton::width(float w) {
    if (engine::RectTransform* rt = rectTransform.get()) rt->setSizeDelta({w, rt->sizeDelta().y});
}

}  // namespace Quorvel
