/*
 * Supplies the building blocks the scene builders share, from single images and labels up to whole
 * covers and the common base of a playable scene. The larger helpers are composed of the smaller
 * ones, and all of them attach what they make to a parent object or scene. They return the new
 * component or object so that the caller can adjust the defaults and link it into its own
 * controllers.
 */
#include "game/scenes/SceneUi.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel::SceneUi {

// Adds a canvas on each call, so use it once per object. Higher orders are drawn over lower ones:
// screens use 0, with dialogs and then the cover above.
engine::Canvas& MakeCanvas(engine::GameObject& go, int sortingOrder) {
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// Zero insets tie all four edges to the parent, so the child follows its size, unlike Child, which
// keeps a fixed one.
engine::GameObject& FullScreenChild(engine::GameObject& parent, std::string name) {
    engine::GameObject& go = engine::CreateUiObject(parent, std::move(name));
    go.GetComponent<engine::RectTransform>()->SetInsets(0, 0, 0, 0);
    return go;
}

// The offset counts from the parent's centre, with y pointing up.
engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
    engine::GameObject& go = engine::CreateUiObject(parent, std::move(name));
    auto* rt = go.GetComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

engine::Image& AddImage(engine::GameObject& go, const char* spriteName, engine::Color color) {
    auto& image = go.AddComponent<engine::Image>();
    // A null name skips the atlas and leaves the image without a sprite.
    image.sprite = spriteName ? engine::SpriteAtlas::Get(spriteName) : nullptr;
    image.color = color;
    // Slicing keeps a frame's corners intact at any size. Callers that need a whole picture or a
    // partial fill change the type afterwards.
    image.type = engine::ImageType::Sliced;
    return image;
}

engine::Label& AddLabel(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                        engine::Vec2 size, engine::Vec2 pos, bool bold) {
    engine::GameObject& go = Child(parent, std::move(name), size, pos);
    auto& label = go.AddComponent<engine::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.bold = bold;
    label.color = kText;
    return label;
}

// The caption's size follows the button's height: 150 high gives 63. An empty caption still
// creates the label, so text can be set later.
engine::Button& AddButton(engine::GameObject& parent, std::string name, const std::string& caption,
                          const char* spriteName, engine::Vec2 size, engine::Vec2 pos) {
    engine::GameObject& go = Child(parent, std::move(name), size, pos);
    AddImage(go, spriteName);
    auto& button = go.AddComponent<engine::Button>();
    AddLabel(go, "Caption", caption, size.y * 0.42f, size, {0, 0}, true);
    return button;
}

AnimatedProgressBox& AddProgressBar(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
    engine::GameObject& go = Child(parent, std::move(name), size, pos);
    AddImage(go, "bar_bg");
    // A flat fill inside the rounded frame: a cut of the rounded fill sprite would stretch its caps.
    engine::GameObject& fillObject = FullScreenChild(go, "Fill");
    // Eight units stay free on each side, so a bar of 760 by 64 has a fill of 744 by 48.
    fillObject.GetComponent<engine::RectTransform>()->SetInsets(8, 8, 8, 8);
    engine::Image& fill = AddImage(fillObject, "white", kBarFill);
    // Replaces the sliced type from AddImage, since fillAmount has an effect only on a filled
    // image. The fill starts at 0 to agree with the "0%" label.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    engine::Label& text = AddLabel(go, "Value", "0%", size.y * 0.62f, size, {0, 0}, true);

    auto& bar = go.AddComponent<AnimatedProgressBox>();
    bar.sprite = &fill;
    bar.TextLabel = &text;
    bar.showAsPercent = true;
    return bar;
}

AnimatedNumberBox& AddCounter(engine::GameObject& parent, std::string name, const char* iconSprite, engine::Vec2 pos) {
    engine::GameObject& go = Child(parent, std::move(name), {360, 110}, pos);
    AddImage(go, "panel", engine::Color::RGBA8(255, 255, 255, 60));
    // AddValueDisplayer finds this child by the name "Icon". It spans -168 to -72, and the
    // number's box begins at -60, so the two don't overlap.
    engine::GameObject& icon = Child(go, "Icon", {96, 96}, {-120, 0});
    AddImage(icon, iconSprite).preserveAspect = true;
    engine::Label& text = AddLabel(go, "Value", "0", 64, {220, 110}, {50, 0}, true);
    // Left alignment keeps the first digit beside the icon while the number grows to the right.
    text.alignment = engine::TextAlign::Left;

    auto& counter = go.AddComponent<AnimatedNumberBox>();
    counter.Label = &text;
    counter.showNumberSeparator = true;
    return counter;
}

// Creates what each playable scene needs before its own content: camera, event system, dialog
// layer and scene switch. The dialog list is taken by value, because the shared error window is
// put in front of the caller's entries.
GameSceneLoader& BuildPlayScene(engine::Scene& scene, const char* sceneName,
                                std::vector<WindowManager::WindowHash> dialogs) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = kBackdrop;
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();

    // The scene's dialogs open over everything but the switch cover.
    dialogs.insert(dialogs.begin(), {"ErrorWindow", ShellTemplates::kErrorWindow});
    ShellTemplates::BuildDialogLayer(scene.CreateObject("WindowManager"), std::move(dialogs), kDialogSortingOrder);

    engine::GameObject& loaderObject = scene.CreateObject("GameSceneLoader");
    auto& loader = loaderObject.AddComponent<GameSceneLoader>();
    loader.currentSceneName = sceneName;
    // The cover starts switched off, as this scene opens uncovered; the loader keeps the links
    // BuildCover gave it. The match loader scene leaves its cover on.
    BuildCover(loaderObject, loader, "Loading").SetActive(false);
    return loader;
}

// The background is added first, so whatever the caller adds to the screen lies over it.
engine::GameObject& BuildScreen(engine::Scene& scene, const char* name) {
    engine::GameObject& screen = scene.CreateObject(name);
    MakeCanvas(screen, 0);
    AddImage(FullScreenChild(screen, "Background"), "white", kBackdrop);
    return screen;
}

// Works on a counter from AddCounter. Without an "Icon" child the displayer's Icon is left as it
// was and the number is still linked. The counter's object owns the result, so the caller must not
// delete it.
ResourceValueDisplayer* AddValueDisplayer(AnimatedNumberBox& counter) {
    auto& displayer = counter.gameObject().AddComponent<ResourceValueDisplayer>();
    if (engine::GameObject* icon = counter.gameObject().FindChild("Icon")) displayer.Icon = icon->GetComponent<engine::Image>();
    displayer.Value = &counter;
    return &displayer;
}

// Builds the cover under the owner on a canvas of its own, which lets it sort above the dialogs.
// It accepts any CoveredSceneSwitch, so the loader and the transition share one look.
engine::GameObject& BuildCover(engine::GameObject& owner, CoveredSceneSwitch& sw, const std::string& caption) {
    engine::GameObject& cover = engine::CreateUiObject(owner, "Cover");
    engine::Canvas& canvas = MakeCanvas(cover, kCoverSortingOrder);
    auto& group = cover.AddComponent<engine::CanvasGroup>();
    // Fully transparent yet still active: the switch fades the whole cover through this one value,
    // and hiding the object is left to the caller.
    group.alpha = 0;

    AddImage(FullScreenChild(cover, "Background"), "white", kCoverColor);
    AddLabel(cover, "Title", "Quorvel", 170, {1000, 240}, {0, 260}, true);
    AddLabel(cover, "Caption", caption, 52, {1000, 90}, {0, 90});
    AnimatedProgressBox& bar = AddProgressBar(cover, "ProgressBar", {760, 64}, {0, -560});

    // The switch works the cover only through these three links, so they must be set before it
    // starts a switch.
    sw.canvas = &canvas;
    sw.canvasGroup = &group;
    sw.progressBox = &bar;
    return cover;
}

}  // namespace Quorvel::SceneUi
