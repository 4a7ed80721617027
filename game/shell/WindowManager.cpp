/*
 * Opens dialogs from templates by name, tracks the open ones in WindowStack and keeps the dim
 * background below the top one. CreateWindow builds the registry if needed, instantiates the
 * template, pushes the dialog and starts its show effect. A close begins in Window::TryClose,
 * which calls WindowClosed at once and WindowDestroyed after the dialog's Destroy; Forget covers a
 * dialog destroyed without closing. Opening, closing and forgetting all call RefreshBackground,
 * which works out the background from the stack alone.
 */
#include "game/shell/WindowManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/ErrorWindow.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Tooltip.h"
#include "game/shell/Window.h"

namespace Quorvel {

using engine::Log;

void WindowManager::Awake() {
    InitSignleton(this);
    // Taken before RefreshBackground first runs from here on, since each refresh writes this
    // colour back to the background.
    if (auto* bg = backgroundObject.get()) backgroundDefaultColor = bg->color;
}

void WindowManager::Start() { BuildRegistry(); }

void WindowManager::BuildRegistry() {
    // The list is read once: entries added to Windows after this do not reach WindowList.
    if (registryBuilt_) return;
    registryBuilt_ = true;
    engine::TemplateRegistry& templates = world().templates();
    for (size_t i = 0; i < Windows.size(); ++i) {
        const WindowHash& entry = Windows[i];
        if (entry.Name.empty() && entry.Window.empty()) {
            Log::Error("[WindowManager] 窗口注册表第 " + std::to_string(i) +
                       " 项为空，请检查 WindowManger 预制体的 Windows 列表。");
            continue;
        }
        // A broken entry is logged but still registered below, so CreateWindow must check the
        // template again before using it.
        if (entry.Window.empty() || !templates.Has(entry.Window))
            Log::Error("[WindowManager] 窗口注册表项 '" + entry.Name +
                       "' 的预制体引用为空（资源被删除/移动或 GUID 失配），CreateWindow(\"" + entry.Name +
                       "\") 无法打开该窗口。");
        // emplace keeps the entry already there, so for a repeated name the later template is
        // ignored, even when the first one is broken.
        if (!WindowList.emplace(entry.Name, entry).second)
            Log::Warning("[WindowManager] '" + entry.Name + "' is registered twice; the first entry is used");
    }
}

Window* WindowManager::CreateWindow(const std::string& Name) {
    Log::Info(Name);
    BuildRegistry();
    Window* window = nullptr;
    auto it = WindowList.find(Name);
    if (it != WindowList.end() && !it->second.Window.empty() && world().templates().Has(it->second.Window)) {
        engine::GameObject* parent = WindowContainer ? WindowContainer.get() : &gameObject();
        engine::GameObject* copy = world().templates().Instantiate(it->second.Window, parent);
        window = copy ? copy->GetComponent<Window>() : nullptr;
        if (copy && !window) {
            Log::Error("[WindowManager] the template of '" + Name + "' has no Window on its root");
            copy->Destroy();
        }
    }
    if (window) {
        // Show animates the scale to 1, so the dialog has to be put at the small starting scale
        // before it is called.
        window->transform().setLocalScale({Window::kHiddenScale, Window::kHiddenScale, Window::kHiddenScale});
        window->windowName = Name;
        window->manager_ = this;
        // Pushed before the event is raised, so listeners of onWindowOpened already find the
        // dialog on the stack. The background is refreshed only after they have run.
        WindowStack.emplace_back(window);
        window->Show();
        onWindowOpened.Raise(window);
    }
    RefreshBackground();
    return window;
}

void WindowManager::PruneStack() {
    // Callers that dereference stack entries rely on this having removed the dead references
    // first.
    std::erase_if(WindowStack, [](const engine::Ref<Window>& w) { return !w.IsAlive(); });
}

bool WindowManager::isAnyWindowShown() {
    PruneStack();
    return !WindowStack.empty();
}

bool WindowManager::isWindowShown(const std::string& windowName) { return GetWindow(windowName) != nullptr; }

Window* WindowManager::GetTopWindow() {
    PruneStack();
    return WindowStack.empty() ? nullptr : WindowStack.back().get();
}

Window* WindowManager::GetWindow(const std::string& windowName) {
    PruneStack();
    for (auto& w : WindowStack)
        if (w->windowName == windowName) return w.get();
    return nullptr;
}

std::vector<Window*> WindowManager::GetWindows(const std::string& windowName) {
    PruneStack();
    std::vector<Window*> out;
    for (auto& w : WindowStack)
        if (w->windowName == windowName) out.push_back(w.get());
    return out;
}

bool WindowManager::CloseTopWindow() {
    Window* top = GetTopWindow();
    return top && top->TryClose();
}

void WindowManager::CloseAllWindows() {
    PruneStack();
    size_t i = 0;
    while (i < WindowStack.size()) {
        // A dialog that closes leaves the stack, so the next one moves to i.
        Window* w = WindowStack[i].get();
        // With A, B and C open and B refusing: A closes and B moves to index 0, B refuses and i
        // becomes 1, C closes, and the loop ends with only B left. Without the increment a
        // refusing dialog would be asked forever.
        if (!w || !w->TryClose()) ++i;
        PruneStack();
    }
}

void WindowManager::OnPress(bool /*isPressed*/) {
    if (closeWindowsOnPress) CloseAllWindows();
}

bool WindowManager::isOverUI() const {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->selected();
}

void WindowManager::WindowClosed(Window& window) {
    // Runs at the start of the close effect, so the dialog still exists when listeners get it, but
    // lookups by name and GetTopWindow no longer return it.
    std::erase_if(WindowStack, [&](const engine::Ref<Window>& w) { return w.get() == &window; });
    RefreshBackground();
    onWindowClosed.Raise(&window);
}

// The stack needs no change here because WindowClosed already removed the dialog.
void WindowManager::WindowDestroyed(Window& /*window*/) { RefreshBackground(); }

void WindowManager::Forget(Window& window) {
    // Window::Manager can still return a manager that is being destroyed, and its background
    // should not be touched then.
    if (IsDestroying()) return;
    std::erase_if(WindowStack, [&](const engine::Ref<Window>& w) { return w.get() == &window; });
    RefreshBackground();
}

void WindowManager::RefreshBackground() {
    PruneStack();
    const bool shown = !WindowStack.empty();
    if (engine::Graphic* bg = backgroundObject.get()) {
        engine::GameObject& bgo = bg->gameObject();
        if (shown) {
            engine::GameObject& top = WindowStack.back()->gameObject();
            const int j = top.siblingIndex();
            if (bgo.parent() == top.parent()) {
                // Taking the background out first shifts the dialogs after it by one.
                const int b = bgo.siblingIndex();
                // With the background at 0 and the top dialog at 3, removal moves the dialog to 2;
                // inserting at 2 puts the background there and the dialog back at 3. With the
                // background at 5, inserting at 3 pushes the dialog to 4.
                bgo.SetSiblingIndex(b < j ? j - 1 : j);
            } else {
                // Under another parent the background's own removal does not shift the dialog; the
                // clamp keeps the index from going to -1 when the dialog is first.
                bgo.SetSiblingIndex(std::max(0, j - 1));
            }
        }
        bg->color = backgroundDefaultColor;
        bgo.SetActive(shown);
    }
    if (engine::Animator* animator = backgroundAnimator.get()) animator->SetBool("Show", shown);
}

Tooltip* WindowManager::ShowTooltip(float x, float y, const std::string& Text) {
    CloseTooltip();
    engine::GameObject* copy = world().templates().Instantiate(tooltipTemplate, &gameObject());
    Tooltip* tooltip = copy ? copy->GetComponent<Tooltip>() : nullptr;
    if (!tooltip) {
        if (copy) {
            Log::Error("[WindowManager] the tooltip template has no Tooltip on its root");
            copy->Destroy();
        }
        return nullptr;
    }
    currentTooltip = tooltip;
    tooltip->Show(x, y, Text);
    return tooltip;
}

bool WindowManager::CloseTooltip() {
    Tooltip* tooltip = currentTooltip.get();
    // The reference is not reset here; whether a tooltip counts as current depends on it being
    // alive.
    if (!currentTooltip.IsAlive()) return false;
    tooltip->Close();
    return true;
}

Window* WindowManager::ShowErrorBox(const std::string& errorKey, const std::string& titleKey, const std::string& okKey,
                                    std::function<void()> OKAction, std::function<void()> CloseAction) {
    // The cast gives null both for a dialog that did not open and for one of another type.
    auto* titled = dynamic_cast<TitledWindow*>(CreateWindow(kErrorWindowName));
    if (!titled) return nullptr;
    if (auto* title = titled->BuildingTitleLabel.get()) title->text = titleKey;
    // Content was filled in by Window::Awake. With any other body the dialog is still returned,
    // but the texts and actions for the body are not used.
    if (auto* body = dynamic_cast<ErrorWindow*>(titled->Content.get())) {
        body->ErrorKey(errorKey);
        body->OKKey(okKey);
        body->OKAction = std::move(OKAction);
        body->CloseAction = std::move(CloseAction);
    }
    return titled;
}

bool WindowManager::IsErrorBoxShown() { return isWindowShown(kErrorWindowName); }

}  // namespace Quorvel
