#pragma once
// The authored templates of the dialog framework and its companions, and builders that scene and
// dialog code share: a dialog shell (panel, title, close button, pop-in and shrink-away curves),
// the standard button, and the dialog layer of a scene (canvas, container, dim background,
// manager). All art comes from the sprite atlas.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

class GameButton;
class Window;

class ShellTemplates {
public:
    static constexpr const char* kErrorWindow = "ErrorWindow";
    static constexpr const char* kTabWindow = "TabWindow";
    static constexpr const char* kWindowTab = "WindowTab";
    static constexpr const char* kTooltip = "Tooltip";
    static constexpr const char* kUIError = "UIError";
    static constexpr const char* kEarnCoin = "EarnCoin";    // a flying coin of the fly effect
    static constexpr const char* kEarnHeart = "EarnHeart";  // a flying heart

    static constexpr float kCloseDelay = 0.2f;
    static constexpr engine::Color kDimColor{0, 0, 0, 0.7f};

    // Registers every template above.
    static void Register(engine::TemplateRegistry& templates);

    // Decorates a dialog root that carries `shell`: size, panel, canvas group, the back curves,
    // closeDelay, a close button wired to Close, and the title label when the shell is titled.
    static void BuildShell(engine::GameObject& root, Window& shell, engine::Vec2 size, const std::string& title);
    // The standard button: a content child with a sliced sprite and a label, which shrinks while
    // pressed. `sprite` is an atlas name.
    static GameButton& BuildButton(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                                   engine::Vec2 size, const std::string& sprite, const std::string& text);
    // The dialog layer on a fresh root object: an overlay canvas at `sortingOrder`, the container,
    // the dim background below the dialogs, and the manager over `registry` with the tooltip
    // template above.
    static WindowManager& BuildDialogLayer(engine::GameObject& root, std::vector<WindowManager::WindowHash> registry,
                                           int sortingOrder);

    // Controllers with one bool: "Show" for the dim background, "Active" for a tab.
    static std::shared_ptr<const engine::AnimatorController> BackgroundController();
    static std::shared_ptr<const engine::AnimatorController> TabController();
};

}  // namespace Quorvel
