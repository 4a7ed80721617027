/*
 * Assembles dialog, tab, tooltip and effect objects in code. Register gives the registry one
 * builder per template name, and each builder fills the root object it receives. The two dialog
 * builders add their shell component first and pass it to BuildShell, which uses BuildButton for
 * the close button; the dialog layer is built by a direct call instead. Components refer to each
 * other through fields set after they are added, so BuildShell, BuildButton and BuildDialogLayer
 * each hold a Build guard while they do it.
 */
#include "game/shell/ShellTemplates.h"

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/BackEasing.h"
#include "game/shell/EarnEffectObject.h"
#include "game/shell/ErrorWindow.h"
#include "game/shell/GameButton.h"
#include "game/shell/TabWindow.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Tooltip.h"
#include "game/shell/UIError.h"
#include "game/shell/WindowTab.h"
#include "game/shell/WindowTabLook.h"

namespace Quorvel {

using engine::GameObject;
using engine::Vec2;

namespace {

// Components added inside a build wake together once every field is set.
class Build {
public:
    // Guards nest, as when BuildShell calls BuildButton, so begin and end must stay paired.
    // Copying is deleted because a copy would end a build it never began.
    Build() { engine::World::Current().BeginBuild(); }
    ~Build() { engine::World::Current().EndBuild(); }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
};

// Returns the rect the object already has and adds one only when there is none, so it can be
// called repeatedly on the same object.
engine::RectTransform& RectOf(GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    return rt ? *rt : go.AddComponent<engine::RectTransform>();
}

// Makes a white label on a new child object. The text and the rect are left to the caller, which
// reaches the rect through the label's gameObject().
engine::Label& AddLabel(GameObject& parent, const std::string& name, float fontSize) {
    GameObject& go = engine::CreateUiObject(parent, name);
    auto& label = go.AddComponent<engine::Label>();
    label.fontSize = fontSize;
    label.color = engine::Color{1, 1, 1, 1};
    return label;
}

// Two states following one bool; each raises its event (when given) as it is entered.
std::shared_ptr<const engine::AnimatorController> OneBoolController(const std::string& parameter,
                                                                    const std::string& off, const std::string& on,
                                                                    const std::string& offEvent = "",
                                                                    const std::string& onEvent = "") {
    // An empty name yields an empty list, so such a state has no event at all instead of one with
    // an empty name.
    auto events = [](const std::string& e) {
        return e.empty() ? std::vector<engine::AnimationEvent>{} : std::vector<engine::AnimationEvent>{{0, e}};
    };
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter({parameter, engine::AnimatorParameterType::Bool});
    c->AddState({off, 0.2f, false, events(offEvent)});
    c->AddState({on, 0.2f, false, events(onEvent)});
    c->AddTransition({off, on, {engine::AnimatorCondition::BoolIs(parameter, true)}});
    c->AddTransition({on, off, {engine::AnimatorCondition::BoolIs(parameter, false)}});
    return c;
}

void BuildErrorWindow(GameObject& root) {
    const Vec2 size{860, 720};
    auto& shell = root.AddComponent<TitledWindow>();
    // The title starts empty, but the label for it is still created because the shell is a
    // TitledWindow.
    ShellTemplates::BuildShell(root, shell, size, "");
    GameObject& bodyObject = engine::CreateUiObject(root, "Body");
    RectOf(bodyObject).SetInsets(0, 0, 0, 0);
    auto& body = bodyObject.AddComponent<ErrorWindow>();

    engine::Label& desc = AddLabel(bodyObject, "Desc", 44);
    RectOf(desc.gameObject()).SetInsets(60, 170, 60, 230);
    body.DescLabel = &desc;

    // The button's y is the bottom edge plus 130, here -360 + 130 = -230, so it follows the bottom
    // edge if the height in `size` changes.
    GameButton& ok = ShellTemplates::BuildButton(bodyObject, "OkButton", {0, -size.y / 2 + 130}, {380, 140},
                                                 "button_green", "");
    body.OkLabel = ok.label;
    ok.onClick.Connect(&body, [&body] { body.RaiseOKClick(); });
}

void BuildWindowTab(GameObject& root) {
    RectOf(root).setSizeDelta({200, 130});
    GameButton& button = ShellTemplates::BuildButton(root, "Button", {0, 0}, {200, 130}, "button_blue", "");
    // Replaces the fixed 200 by 130 rect with a stretch over the root, so the button follows
    // whatever size the tab's root is given.
    button.rectTransform().SetInsets(0, 0, 0, 0);
    GameObject& content = *button.content;

    auto& tab = root.AddComponent<WindowTab>();
    // The tab and its button share the same background and icon images, so a change made through
    // one shows in the other.
    tab.background = button.background;
    GameObject& iconObject = engine::CreateUiObject(content, "Icon");
    RectOf(iconObject).setSizeDelta({80, 80});
    auto& icon = iconObject.AddComponent<engine::Image>();
    icon.preserveAspect = true;
    // The icon and the badge dot take no pointer hits, which leaves presses on them to the button
    // face beneath.
    icon.raycastTarget = false;
    tab.icon = &icon;
    button.icon = &icon;

    GameObject& badge = engine::CreateUiObject(content, "Badge");
    auto& badgeRect = RectOf(badge);
    // Pinned to the content's top right corner and moved 10 units inward on both axes, so the
    // badge stays at the corner when the tab is resized.
    badgeRect.setAnchors({1, 1}, {1, 1});
    badgeRect.setSizeDelta({56, 56});
    badgeRect.setAnchoredPosition({-10, -10});
    auto& dot = badge.AddComponent<engine::Image>();
    dot.sprite = engine::SpriteAtlas::Get("circle");
    dot.color = engine::Color::RGBA8(228, 52, 60);
    dot.raycastTarget = false;
    engine::Label& count = AddLabel(badge, "Count", 34);
    count.bold = true;
    RectOf(count.gameObject()).SetInsets(0, 0, 0, 0);
    badge.SetActive(false);  // a count of 0 shows no badge
    tab.countContainer = &badge;
    tab.countLabel = &count;

    // The controller's two states raise the events named in WindowTabLook, which is added to the
    // same root and given the button.
    tab.animator = &root.AddComponent<engine::Animator>(ShellTemplates::TabController());
    root.AddComponent<WindowTabLook>().button = &button;
    // The tab has no window yet at this point; TabWindow::AddTab sets it after instantiating the
    // template.
    button.onClick.Connect(&tab, [&tab] { tab.OnTabClick(); });
}

void BuildTabWindow(GameObject& root) {
    const Vec2 size{900, 900};
    auto& shell = root.AddComponent<TabWindow>();
    ShellTemplates::BuildShell(root, shell, size, "");
    GameObject& grid = engine::CreateUiObject(root, "Tabs");
    auto& gridRect = RectOf(grid);
    gridRect.setAnchors({0.5f, 1}, {0.5f, 1});
    gridRect.setPivot({0.5f, 1});
    gridRect.setSizeDelta({size.x - 80, 140});
    // The row starts where the title ends: the title begins 20 below the top edge and is 130 high.
    // The row is 900 - 80 = 820 wide, and three 200-wide tabs with gaps of 24 take 648 of it.
    gridRect.setAnchoredPosition({0, -150});
    auto& layout = grid.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 24;
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    shell.tabGrid = &layout;
    // Only the name is stored. AddTab instantiates it later, so the tab template must be
    // registered by then; Register adds both.
    shell.tabTemplate = ShellTemplates::kWindowTab;
}

void BuildTooltip(GameObject& root) {
    auto& rect = RectOf(root);
    rect.setSizeDelta({440, 150});
    rect.setPivot({0.5f, 0});  // stands above the point it is shown at
    auto& box = root.AddComponent<engine::Image>();
    box.sprite = engine::SpriteAtlas::Get("panel");
    box.type = engine::ImageType::Sliced;
    box.raycastTarget = false;
    engine::Label& text = AddLabel(root, "Text", 34);
    RectOf(text.gameObject()).SetInsets(20, 16, 20, 16);
    auto& tooltip = root.AddComponent<Tooltip>();
    tooltip.TextLabel = &text;
}

void BuildUIError(GameObject& root) {
    RectOf(root).setSizeDelta({900, 64});
    engine::Label& text = AddLabel(root, "Text", 36);
    text.alignment = engine::TextAlign::Left;
    RectOf(text.gameObject()).SetInsets(0, 0, 0, 0);
    root.AddComponent<UIError>().TextItem = &text;
}

// Shared by the coin and the heart, which differ only in their atlas sprite. The image takes no
// pointer hits, so a flying sprite does not block the controls under it.
void BuildEarnSprite(GameObject& root, const char* sprite) {
    RectOf(root).setSizeDelta({96, 96});
    auto& image = root.AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    root.AddComponent<EarnEffectObject>();
}

}  // namespace

// Built on the first call and then shared by all users; it is const, so no user can alter it for
// the others.
std::shared_ptr<const engine::AnimatorController> ShellTemplates::BackgroundController() {
    static const auto controller = OneBoolController("Show", "Hidden", "Shown");
    return controller;
}

std::shared_ptr<const engine::AnimatorController> ShellTemplates::TabController() {
    static const auto controller = OneBoolController("Active", "Inactive", "Active", WindowTabLook::kInactiveEvent,
                                                     WindowTabLook::kActiveEvent);
    return controller;
}

void ShellTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(kErrorWindow, BuildErrorWindow);
    templates.Register(kTabWindow, BuildTabWindow);
    templates.Register(kWindowTab, BuildWindowTab);
    templates.Register(kTooltip, BuildTooltip);
    templates.Register(kUIError, BuildUIError);
    // The registered builder receives only the root, so a small lambda supplies the sprite name.
    templates.Register(kEarnCoin, [](GameObject& root) { BuildEarnSprite(root, "coin"); });
    templates.Register(kEarnHeart, [](GameObject& root) { BuildEarnSprite(root, "heart"); });
}

// Call it once per root: the panel image, the close button and a titled shell's label are added
// without checking for earlier ones. The shell must already be on the root.
void ShellTemplates::BuildShell(GameObject& root, Window& shell, Vec2 size, const std::string& title) {
    Build build;
    RectOf(root).setSizeDelta(size);
    // A canvas group already on the root is reused, so the shell does not end up with a second
    // one.
    auto* group = root.GetComponent<engine::CanvasGroup>();
    shell.canvasGroup = group ? group : &root.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<engine::Image>();  // also keeps taps from falling through
    panel.sprite = engine::SpriteAtlas::Get("panel");
    panel.type = engine::ImageType::Sliced;
    shell.ShowAnimationCurve = BackEasing::Out();
    shell.HideAnimationCurve = BackEasing::In();
    shell.closeDelay = kCloseDelay;

    // A shell that is not a TitledWindow gets no label, and `title` is then ignored.
    if (auto* titled = dynamic_cast<TitledWindow*>(&shell)) {
        engine::Label& label = AddLabel(root, "Title", 64);
        label.bold = true;
        auto& rect = RectOf(label.gameObject());
        rect.setAnchors({0, 1}, {1, 1});
        rect.setPivot({0.5f, 1});
        // The anchors span the window's width, so -240 makes the title that much narrower, 120
        // free on each side. This clears the close button, whose 120-wide rect, centred 40 inside
        // the edge, reaches 100 units in.
        rect.setSizeDelta({-240, 130});
        rect.setAnchoredPosition({0, -20});
        label.text = title;
        titled->BuildingTitleLabel = &label;
    }
    GameButton& close = BuildButton(root, "CloseButton", {size.x / 2 - 40, size.y / 2 - 40}, {120, 120}, "close", "");
    // BuildButton makes every face sliced; the close sprite is drawn as a plain image instead.
    close.background->type = engine::ImageType::Simple;
    shell.CloseButton = &close.gameObject();
    close.onClick.Connect(&shell, [&shell] { shell.Close(); });
}

// The outer object holds the rect and the GameButton, while everything visible sits in the content
// child, so the content can shrink without changing the button's own rect. No click handler is
// connected here; callers do that on the returned reference. The label is created even for empty
// text, which lets a caller such as BuildErrorWindow hand it on to be filled later.
GameButton& ShellTemplates::BuildButton(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                        const std::string& sprite, const std::string& text) {
    Build build;
    GameObject& go = engine::CreateUiObject(parent, name);
    auto& rect = RectOf(go);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    GameObject& content = engine::CreateUiObject(go, "Content");
    RectOf(content).SetInsets(0, 0, 0, 0);
    auto& face = content.AddComponent<engine::Image>();
    face.sprite = engine::SpriteAtlas::Get(sprite);
    face.type = engine::ImageType::Sliced;
    engine::Label& label = AddLabel(content, "Label", 48);
    label.bold = true;
    label.text = text;
    RectOf(label.gameObject()).SetInsets(16, 8, 16, 14);

    auto& button = go.AddComponent<GameButton>();
    button.content = &content;
    button.background = &face;
    button.label = &label;
    return button;
}

WindowManager& ShellTemplates::BuildDialogLayer(GameObject& root, std::vector<WindowManager::WindowHash> registry,
                                                int sortingOrder) {
    // Keeps the manager from waking before its registry, container and background are set below.
    Build build;
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    GameObject& container = engine::CreateUiObject(root, "WindowContainer");
    RectOf(container).SetInsets(0, 0, 0, 0);
    GameObject& background = engine::CreateUiObject(container, "Background");
    RectOf(background).SetInsets(0, 0, 0, 0);
    auto& dim = background.AddComponent<engine::DimOverlay>();
    dim.color = kDimColor;
    auto& animator = background.AddComponent<engine::Animator>(BackgroundController());
    // Starts inactive so the dim layer does not cover the scene while no dialog is shown.
    background.SetActive(false);

    auto& manager = root.AddComponent<WindowManager>();
    manager.Windows = std::move(registry);
    manager.WindowContainer = &container;
    manager.backgroundObject = &dim;
    manager.backgroundAnimator = &animator;
    manager.tooltipTemplate = kTooltip;
    return manager;
}

}  // namespace Quorvel
