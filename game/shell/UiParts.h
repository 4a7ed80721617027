#pragma once
// Two layout pieces the builders of in-game overlays share: the rect of an object (made when the
// object has none yet) and a child stretched over its parent.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::UiParts {

inline engine::RectTransform& RectOf(engine::GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    return rt ? *rt : go.AddComponent<engine::RectTransform>();
}

// A child over all of parent but inset on every side.
inline engine::GameObject& Stretched(engine::GameObject& parent, const char* name, float inset = 0) {
    engine::GameObject& go = engine::CreateUiObject(parent, name);
    RectOf(go).SetInsets(inset, inset, inset, inset);
    return go;
}

}  // namespace Quorvel::UiParts
