/*
 * Builds the tools' objects in code: the panel each booster opens, the buttons of the bar and the
 * list that pairs each tool type with its template name and bar button. Register only stores
 * builders under the template names; the building happens when a builder is run on a root object.
 * BuildButton serves both the bar and the booster panels, and ButtonPosition gives both the same
 * horizontal place, so a panel's button lines up with its twin in the bar. LookOf supplies the
 * names, icons and texts for all of them.
 */
#include "game/match/tools/MatchToolTemplates.h"

#include <memory>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/match/display/MatchDisplayBuilder.h"
#include "game/match/tools/GameMatchTool_Anvil.h"
#include "game/match/tools/GameMatchTool_BlockPicker.h"
#include "game/match/tools/GameMatchTool_BoxingGlove.h"
#include "game/match/tools/GameMatchTool_Dice.h"
#include "game/match/tools/GameMatchTool_Hammer.h"
#include "game/match/tools/MatchToolButton_Anvil.h"
#include "game/match/tools/MatchToolButton_BoxingGlove.h"
#include "game/match/tools/MatchToolButton_Dice.h"
#include "game/match/tools/MatchToolButton_Hammer.h"
#include "game/match/tools/ToolPanelFade.h"

namespace Quorvel {

namespace {

using engine::GameObject;
using engine::Vec2;
using ToolType = GameMatch::ToolType;

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kPanelText = engine::Color::RGBA8(245, 246, 252);

// Reuses the object's rect transform and adds one only when there is none, so it can be called on
// the same object again and again.
engine::RectTransform& RectOf(GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    return rt ? *rt : go.AddComponent<engine::RectTransform>();
}

// Sets only size and position and leaves the anchors as CreateUiObject made them; callers that
// measure from an edge or a corner set the anchors afterwards.
GameObject& Child(GameObject& parent, const char* name, Vec2 size, Vec2 position) {
    GameObject& go = engine::CreateUiObject(parent, name);
    auto& rt = RectOf(go);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return go;
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& go = engine::CreateUiObject(parent, name);
    RectOf(go).SetInsets(0, 0, 0, 0);
    return go;
}

// Sliced pictures may stretch freely, while simple ones keep their aspect. Raycasts are turned off
// so that decoration does not take presses meant for the button around it; a caller that wants
// them turns them back on.
engine::Image& Picture(GameObject& go, const char* sprite, bool sliced = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get(sprite);
    image.type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    image.preserveAspect = !sliced;
    image.raycastTarget = false;
    return image;
}

engine::Label& Text(GameObject& parent, const char* name, std::string text, float fontSize, Vec2 size,
                    Vec2 position) {
    GameObject& go = Child(parent, name, size, position);
    auto& label = go.AddComponent<engine::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.bold = true;
    label.color = kPanelText;
    return label;
}

// The texts are string literals, so the pointers stay valid for the whole run. A button needs only
// the name and the icon; the title and the hint go to the booster's panel.
struct ToolLook {
    const char* name;  // of the button object
    const char* icon;
    const char* title;
    const char* hint;
};

ToolLook LookOf(ToolType type) {
    switch (type) {
        case ToolType::Hammer: return {"HammerButton", "hammer", "Hammer", "Tap a piece to smash it."};
        case ToolType::BoxingGlove: return {"BoxingGloveButton", "glove", "Boxing Glove", "Tap a piece to punch out its whole row."};
        case ToolType::Anvil: return {"AnvilButton", "anvil", "Anvil", "Tap a piece to drop the anvil down its column."};
        case ToolType::Dice: return {"DiceButton", "dice", "Dice", "Tap the board to shuffle the blocks."};
        default: return {"ToolButton", "circle", "", ""};
    }
}

// A type outside the four boosters ends up as a hammer button, so callers must pass a booster
// type.
MatchToolButton_Booster& AddButtonComponent(GameObject& go, ToolType type) {
    switch (type) {
        case ToolType::BoxingGlove: return go.AddComponent<MatchToolButton_BoxingGlove>();
        case ToolType::Anvil: return go.AddComponent<MatchToolButton_Anvil>();
        case ToolType::Dice: return go.AddComponent<MatchToolButton_Dice>();
        default: return go.AddComponent<MatchToolButton_Hammer>();
    }
}

// The panel comes in (FadeIn, then OnShown at its end) and holds there; once "Show" goes false it
// fades out and destroys the tool (FadeOut, then DestroySelf). The show state simply stays at its
// end rather than handing over to a state of its own, so nothing can step past its last event.
std::shared_ptr<const engine::AnimatorController> BoosterToolController() {
    // Built on the first call and shared by every booster tool after that; it is const, so no tool
    // can change it for the others.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // "Show" starts as true, so the transition to "Close" waits until the parameter is set to
        // false.
        c->AddParameter({"Show", engine::AnimatorParameterType::Bool, 1});
        c->AddState({"Show", MatchToolTemplates::kShowSeconds, false,
                     {{0, "FadeIn"}, {MatchToolTemplates::kShowSeconds, "OnShown"}}});
        c->AddState({"Close", MatchToolTemplates::kShowSeconds, false,
                     {{0, "FadeOut"}, {MatchToolTemplates::kShowSeconds, "DestroySelf"}}});
        c->AddTransition({"Show", "Close", {engine::AnimatorCondition::BoolIs("Show", false)}});
        return c;
    }();
    return controller;
}

// `Tool` and `type` must name the same booster. The switch at the end is compiled for each `Tool`,
// so every tool class needs all four button members, though only the one matching `type` is set.
template <class Tool>
void BuildBoosterTool(GameObject& root, ToolType type) {
    const ToolLook look = LookOf(type);
    RectOf(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = MatchToolTemplates::kToolSortingOrder;
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // The panel starts invisible; the "FadeIn" event at the start of the show state brings it up
    // through ToolPanelFade.
    group.alpha = 0;
    auto& tool = root.AddComponent<Tool>();
    tool.canvas = &canvas;
    root.AddComponent<ToolPanelFade>().group = &group;
    tool.animator = &root.AddComponent<engine::Animator>(BoosterToolController());

    // The hint panel where the top bar stood.
    GameObject& panel = Child(root, "Panel", {960, 300}, {0, -210});
    auto& panelRect = RectOf(panel);
    // Anchored to the middle of the top edge, so the -210 above is measured down from the top of
    // the screen area, whatever its height.
    panelRect.setAnchors({0.5f, 1}, {0.5f, 1});
    // Picture turned raycasts off; the panel takes them again so that a tap on the hint lands on
    // the panel.
    Picture(panel, "panel", true).raycastTarget = true;
    Picture(Child(panel, "Icon", {170, 170}, {-340, 0}), look.icon);
    Text(panel, "Title", look.title, 64, {640, 90}, {90, 60});
    Text(panel, "Hint", look.hint, 42, {640, 130}, {90, -50}).bold = false;

    // Its own button exactly over its place in the tool bar, which fades away around it: a click
    // puts the tool away.
    const Vec2 inBar = MatchToolTemplates::ButtonPosition(type);
    GameObject& dock = Child(root, "Dock", MatchToolTemplates::kButtonSize, {inBar.x, MatchDisplay::kBottomBarHeight / 2});
    // Anchored to the middle of the bottom edge, which makes x the same offset from the centre as
    // in the bar; the hammer, for example, stands at -360.
    RectOf(dock).setAnchors({0.5f, 0}, {0.5f, 0});
    MatchToolButton& button = MatchToolTemplates::BuildButton(dock, type, {0, 0});
    // Makes the button fill the dock, replacing the fixed size and position that BuildButton gave
    // it.
    RectOf(button.gameObject()).SetInsets(0, 0, 0, 0);
    switch (type) {
        case ToolType::Hammer: tool.HammerButton = &button; break;
        case ToolType::BoxingGlove: tool.BoxingGloveButton = &button; break;
        case ToolType::Anvil: tool.AnvilButton = &button; break;
        case ToolType::Dice: tool.DiceButton = &button; break;
        default: break;
    }
}

}  // namespace

// The names used here are the ones ToolsInfo hands out, so a tool type finds its template only
// while both use the same constants.
void MatchToolTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(kBlockPicker, [](GameObject& root) { root.AddComponent<GameMatchTool_BlockPicker>(); });
    templates.Register(kHammer, [](GameObject& root) { BuildBoosterTool<GameMatchTool_Hammer>(root, ToolType::Hammer); });
    templates.Register(kBoxingGlove,
                       [](GameObject& root) { BuildBoosterTool<GameMatchTool_BoxingGlove>(root, ToolType::BoxingGlove); });
    templates.Register(kAnvil, [](GameObject& root) { BuildBoosterTool<GameMatchTool_Anvil>(root, ToolType::Anvil); });
    templates.Register(kDice, [](GameObject& root) { BuildBoosterTool<GameMatchTool_Dice>(root, ToolType::Dice); });
}

// Leaves the button in a neutral state; its Start later picks lock or button and fills in the
// count. The returned component belongs to the new object under `parent`.
MatchToolButton& MatchToolTemplates::BuildButton(GameObject& parent, ToolType type, Vec2 position) {
    const ToolLook look = LookOf(type);
    GameObject& root = Child(parent, look.name, kButtonSize, position);
    root.AddComponent<engine::Graphic>().color = {0, 0, 0, 0};  // the whole square takes the press
    MatchToolButton_Booster& button = AddButtonComponent(root, type);

    // The content is a child of the object that takes the press, so shrinking it while pressed
    // does not shrink the touch area.
    GameObject& content = Stretched(root, "Container");
    button.container = &content;
    button.bGImage = &Picture(Stretched(content, "Background"), "button_blue", true);

    GameObject& unlocked = Stretched(content, "Button");
    button.buttonContainer = &unlocked;
    Picture(Child(unlocked, "Icon", {140, 140}, {0, 0}), look.icon);
    // The badge sits on the lower right corner, over the icon's edge.
    GameObject& badge = Child(unlocked, "Badge", {84, 84}, {-18, 18});
    RectOf(badge).setAnchors({1, 0}, {1, 0});
    button.positiveCountBG = engine::SpriteAtlas::Get("button_red");
    button.zeroCountBG = engine::SpriteAtlas::Get("button_green");
    // Green with "+" is the same look that Count(0) gives, so the badge is consistent before the
    // stock is first read.
    button.countBGImage = &Picture(badge, "button_green", true);
    engine::Label& count = Text(badge, "Count", "+", 46, {84, 84}, {0, 0});
    RectOf(count.gameObject()).SetInsets(0, 0, 0, 0);
    button.countText = &count;

    // Below the unlock level the lock covers the whole button and tells the level.
    GameObject& locked = Stretched(content, "Lock");
    button.lockContainer = &locked;
    Picture(Stretched(locked, "Background"), "button_grey", true);
    Picture(Child(locked, "Icon", {96, 96}, {0, 22}), "lock");
    // Written once, with the unlock level as it stands when the button is built.
    Text(locked, "Level", "Level " + std::to_string(button.unlockLevel()), 36, {190, 50}, {0, -62});
    locked.SetActive(false);
    return button;
}

// Slots count from the hammer, so the booster types must have consecutive values with the hammer
// lowest. One step is 200 + 40 = 240 units and 1.5 is the middle of slots 0 to 3, which gives x =
// -360, -120, 120 and 360.
Vec2 MatchToolTemplates::ButtonPosition(ToolType type) {
    const float slot = static_cast<float>(static_cast<int>(type) - static_cast<int>(ToolType::Hammer));
    return {(slot - 1.5f) * (kButtonSize.x + kButtonGap), 0};
}

MatchToolTemplates::ToolButtons MatchToolTemplates::BuildButtonBar(GameObject& bar) {
    ToolButtons b;
    b.hammer = &BuildButton(bar, ToolType::Hammer, ButtonPosition(ToolType::Hammer));
    b.boxingGlove = &BuildButton(bar, ToolType::BoxingGlove, ButtonPosition(ToolType::BoxingGlove));
    b.anvil = &BuildButton(bar, ToolType::Anvil, ButtonPosition(ToolType::Anvil));
    b.dice = &BuildButton(bar, ToolType::Dice, ButtonPosition(ToolType::Dice));
    return b;
}

// The block picker has no button in the bar, so its entry carries an empty reference.
std::vector<GameMatch::ToolInfo> MatchToolTemplates::ToolsInfo(const ToolButtons& buttons) {
    return {
        {ToolType::BlockPicker, kBlockPicker, {}},
        {ToolType::Hammer, kHammer, buttons.hammer},
        {ToolType::BoxingGlove, kBoxingGlove, buttons.boxingGlove},
        {ToolType::Anvil, kAnvil, buttons.anvil},
        {ToolType::Dice, kDice, buttons.dice},
    };
}

}  // namespace Quorvel
