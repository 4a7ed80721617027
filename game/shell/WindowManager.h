#pragma once
// Opens every dialog by its registry name and keeps the open ones on a stack, bottom first, whose
// top is the dialog in front. One dim background lies directly below the top dialog while any is
// open. Also shows the transient tooltip and the ready-made error box.
//
// One manager per scene that shows dialogs, registered when it wakes; each has its own registry
// and stack. A registry entry names a template of the world's template registry.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class Window;
class Tooltip;

class WindowManager : public SingletonBehavior<WindowManager> {
public:
    struct WindowHash {
        std::string Name;    // the registry name
        std::string Window;  // the dialog template
    };

    // Scene settings.
    std::vector<WindowHash> Windows;  // an entry with neither name nor template is an empty slot
    engine::Ref<engine::GameObject> WindowContainer;  // dialogs are made under it (default: here)
    bool closeWindowsOnPress = true;
    std::string tooltipTemplate;
    engine::Ref<engine::Animator> backgroundAnimator;  // its bool "Show" follows whether a dialog is open
    engine::Ref<engine::Graphic> backgroundObject;     // the dim background, a sibling of the dialogs

    std::map<std::string, WindowHash> WindowList;  // the registry by name, built at the first frame
    std::vector<engine::Ref<Window>> WindowStack;  // bottom first
    engine::Ref<Tooltip> currentTooltip;
    engine::Color backgroundDefaultColor;  // taken when the manager wakes

    engine::Event<Window*> onWindowOpened;
    engine::Event<Window*> onWindowClosed;  // the dialog has left the stack

    // Null for a name the registry does not hold (or whose entry has no template); the background
    // is refreshed in every case.
    Window* CreateWindow(const std::string& Name);
    void createWindow(const std::string& Name) { CreateWindow(Name); }

    bool isAnyWindowShown();
    bool isWindowShown(const std::string& windowName);
    Window* GetTopWindow();
    // The lowest open dialog of that name.
    Window* GetWindow(const std::string& windowName);
    std::vector<Window*> GetWindows(const std::string& windowName);

    bool CloseTopWindow();
    void TryCloseTopWindow() { CloseTopWindow(); }
    // Asks every dialog to close, bottom up; those that refuse stay open.
    void CloseAllWindows();
    void CloseAllWindowsAndMenus() { CloseAllWindows(); }
    // For a control placed in a scene.
    void OnPress(bool isPressed);
    // Whether the event system has a selected control.
    bool isOverUI() const;

    // Called by the shell: the dialog leaves the stack; it was destroyed.
    void WindowClosed(Window& window);
    void WindowDestroyed(Window& window);

    // Closes the current tooltip, then shows a new one at (x, y) in world space.
    Tooltip* ShowTooltip(float x, float y, const std::string& Text);
    bool CloseTooltip();

    static constexpr const char* kErrorWindowName = "ErrorWindow";
    // Opens "ErrorWindow" with these texts and actions; null when it does not open or is not titled.
    Window* ShowErrorBox(const std::string& errorKey, const std::string& titleKey, const std::string& okKey,
                         std::function<void()> OKAction, std::function<void()> CloseAction);
    bool IsErrorBoxShown();

    void Awake() override;
    void Start() override;

private:
    friend class Window;
    // The registry is read at the first frame, or earlier when a dialog is asked for first.
    void BuildRegistry();
    void RefreshBackground();
    void PruneStack();
    // A dialog destroyed while open, without closing.
    void Forget(Window& window);

    bool registryBuilt_ = false;
};

}  // namespace Quorvel
