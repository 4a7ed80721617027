/*
 * Folds the canvas group settings on an object and its ancestors into one state. The walk goes
 * from the root down, because a group that ignores its parents overwrites whatever has been
 * gathered before it.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace engine {

void CanvasGroup::Combine(UiElementState& s) const {
    if (ignoreParentGroups) {
        s.alpha = alpha;
        s.interactable = interactable;
        s.blocksRaycasts = blocksRaycasts;
        return;
    }
    s.alpha *= alpha;
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
}

UiElementState CanvasGroup::StateAt(GameObject& go) {
    std::vector<GameObject*> chain;
    for (GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
    UiElementState s;
    // Alphas of 0.5 on parent and child give 0.25.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (CanvasGroup* cg : (*it)->GetComponents<CanvasGroup>())
            if (cg->enabled()) cg->Combine(s);
    return s;
}

}  // namespace engine
