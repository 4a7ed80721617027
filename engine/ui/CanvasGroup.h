#pragma once
// Settings for a whole subtree: its alpha multiplies every element's, and it can make the subtree
// non-interactable or let raycasts pass through it. Nested groups combine (alpha multiplies, the
// flags must all allow), unless a group ignores the groups above it.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Folds this group into the state of the elements under it.
    void Combine(UiElementState& state) const;
    // The combined state of every enabled group on go and above it (clip not included).
    static UiElementState StateAt(GameObject& go);
};

}  // namespace engine
