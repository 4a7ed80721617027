#pragma once
// Small builders the dialog templates share: a sized child, the titled shell with the dialog's
// body over all of it, and a button whose click reaches the body only while the body is alive
// (a dialog closing under the finger must not take the click with it).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/GameButton.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"

namespace Quorvel::DialogBuilding {

inline engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                               engine::Vec2 pos) {
    engine::GameObject& go = engine::CreateUiObject(parent, name);
    auto* rt = go.GetComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

// The shell goes on root itself; shellOut, when given, receives it.
template <class Body>
Body& Dialog(engine::GameObject& root, engine::Vec2 size, const std::string& title,
             TitledWindow** shellOut = nullptr) {
    auto& shell = root.AddComponent<TitledWindow>();
    ShellTemplates::BuildShell(root, shell, size, title);
    if (shellOut) *shellOut = &shell;
    engine::GameObject& bodyObject = engine::CreateUiObject(root, "Body");
    bodyObject.GetComponent<engine::RectTransform>()->SetInsets(0, 0, 0, 0);
    return bodyObject.AddComponent<Body>();
}

template <class Body, class Action>
GameButton& ActionButton(Body& body, engine::GameObject& parent, const char* name, engine::Vec2 pos,
                         engine::Vec2 size, const char* sprite, const char* text, Action action) {
    GameButton& button = ShellTemplates::BuildButton(parent, name, pos, size, sprite, text);
    button.onClick.Connect(&body, [self = engine::Ref<Body>(&body), action] {
        if (Body* b = self.get()) action(*b);
    });
    return button;
}

}  // namespace Quorvel::DialogBuilding
