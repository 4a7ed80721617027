#pragma once
// A shell test world with a dialog layer: a manager over the registry "A", "B", "C" (titled test
// dialogs whose body counts its WindowClosed hook), "ErrorWindow", "TabWindow" and "Broken" (an
// entry whose template is not registered).
#include <functional>
#include <map>
#include <string>

#include "ShellUiTest.h"
#include "engine/ui/DimOverlay.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Window.h"
#include "game/shell/WindowContent.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::testing {

// A dialog body that reports its hook to the fixture (the body itself is gone soon after).
class ProbeBody : public WindowContent {
public:
    std::function<void()> onHook;
    void WindowClosed() override {
        if (onHook) onHook();
    }
};

class DialogTest : public ShellUiTest {
protected:
    DialogTest() {
        for (const char* name : {"A", "B", "C"})
            world->templates().Register(std::string("Dialog") + name, [this, name](engine::GameObject& root) {
                auto& shell = root.AddComponent<TitledWindow>();
                ShellTemplates::BuildShell(root, shell, {700, 500}, name);
                shell.closeDelay = closeDelay;
                auto& body = engine::CreateUiObject(root, "Body").AddComponent<ProbeBody>();
                body.onHook = [this, name] {
                    ++hooks[name];
                    if (auto it = onHook.find(name); it != onHook.end()) it->second();
                };
            });
        dialogs = &world->CreateObject("Dialogs");
        manager = &ShellTemplates::BuildDialogLayer(*dialogs,
                                                    {{"A", "DialogA"},
                                                     {"B", "DialogB"},
                                                     {"C", "DialogC"},
                                                     {"ErrorWindow", ShellTemplates::kErrorWindow},
                                                     {"TabWindow", ShellTemplates::kTabWindow},
                                                     {"Broken", "NoSuchTemplate"}},
                                                    10);
        Step();  // the manager's first frame reads its registry
    }

    // Opens a dialog and runs its first frame.
    Window& Open(const std::string& name) {
        Window* w = manager->CreateWindow(name);
        EXPECT_NE(w, nullptr) << name;
        Step();
        return *w;
    }
    engine::GameObject& container() { return *manager->WindowContainer; }
    engine::GameObject& background() { return manager->backgroundObject->gameObject(); }
    // Whether the background lies directly below this dialog among the container's children.
    bool BackgroundDirectlyBelow(Window& w) {
        return background().activeSelf() && background().siblingIndex() + 1 == w.gameObject().siblingIndex();
    }

    float closeDelay = 0.2f;  // of the test dialogs made from now on
    std::map<std::string, int> hooks;
    std::map<std::string, std::function<void()>> onHook;
    engine::GameObject* dialogs = nullptr;
    WindowManager* manager = nullptr;
};

}  // namespace Quorvel::testing
