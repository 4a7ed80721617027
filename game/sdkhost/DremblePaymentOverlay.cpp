/*
 * Builds and tears down one full-screen busy layer out of plain UI objects. Show creates it when
 * no live one exists and otherwise just changes the text, Build fills in the children, and Hide
 * destroys the lot. The shared state is _instance, a reference that stops being alive when the
 * object goes with its scene, so the next Show builds a new one under the canvas found then.
 */
#include "game/sdkhost/DremblePaymentOverlay.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sdkhost/SdkHostHooks.h"

namespace Quorvel {

namespace {

// With both offsets at zero the rect fills exactly the part of its parent between the two anchors.
// The object must already have a RectTransform.
engine::RectTransform& Stretch(engine::GameObject& go, engine::Vec2 min = {0, 0}, engine::Vec2 max = {1, 1}) {
    auto& rect = *go.GetComponent<engine::RectTransform>();
    rect.setAnchors(min, max);
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
    return rect;
}

engine::Image& Flat(engine::GameObject& go, engine::Color color, bool raycastTarget) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

// The first active root canvas of the loaded scenes (never the persistent holder's).
engine::GameObject* FindParentCanvas(engine::World& world) {
    engine::SceneManager& scenes = world.scenes();
    for (engine::Scene* scene : scenes.AllScenes()) {
        if (scene == &scenes.persistentScene() || !scene->isLoaded()) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (engine::Canvas* canvas : root->GetComponentsInChildren<engine::Canvas>())
                if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) return &canvas->gameObject();
    }
    return nullptr;
}

}  // namespace

void DremblePaymentOverlay::Show(const std::string& message) {
    if (!_instance.IsAlive()) {
        if (!engine::World::HasCurrent()) return;
        engine::World& world = engine::World::Current();
        engine::GameObject* parent = FindParentCanvas(world);
        engine::GameObject& root = parent ? engine::CreateUiObject(*parent, kObjectName) : world.CreateObject(kObjectName);
        // An object made straight in the world may come without a RectTransform, which Stretch
        // dereferences.
        if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
        Stretch(root);
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.overrideSorting = true;
        canvas.sortingOrder = kSortingOrder;
        auto& overlay = root.AddComponent<DremblePaymentOverlay>();
        _instance = engine::Ref<DremblePaymentOverlay>(&overlay);
        overlay.Build();
    }
    _instance->_message->text = message.empty() ? DefaultMessage : message;
}

void DremblePaymentOverlay::Build() {
    engine::GameObject& root = gameObject();
    // Fully transparent, yet the one part that takes touches: the dimmer, the panel and the label
    // leave raycastTarget off.
    Flat(engine::CreateUiObject(root, "Blocker"), {0, 0, 0, 0}, true);
    Stretch(*root.FindChild("Blocker"));
    engine::GameObject& dimmer = engine::CreateUiObject(root, "Dimmer");
    Stretch(dimmer);
    Flat(dimmer, {0, 0, 0, 0.35f}, false);
    engine::GameObject& panel = engine::CreateUiObject(root, "Panel");
    auto& panelRect = *panel.GetComponent<engine::RectTransform>();
    panelRect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panelRect.setSizeDelta({440, 140});
    panelRect.setAnchoredPosition({0, 0});
    Flat(panel, engine::Color::RGBA8(20, 30, 45, 235), false);
    engine::GameObject& text = engine::CreateUiObject(panel, "Message");
    // Anchors of 0.1 to 0.9 and 0.2 to 0.8 in the 440 by 140 panel leave 352 by 84 for the text,
    // and longer messages wrap inside it.
    Stretch(text, {0.1f, 0.2f}, {0.9f, 0.8f});
    auto& label = text.AddComponent<engine::Label>();
    label.fontSize = 28;
    label.alignment = engine::TextAlign::Center;
    label.verticalAlignment = engine::VerticalAlign::Middle;
    label.wrap = true;
    label.color = engine::Color{1, 1, 1, 1};
    label.raycastTarget = false;
    _message = engine::Ref<engine::Label>(&label);
}

void DremblePaymentOverlay::Hide() {
    if (DremblePaymentOverlay* overlay = _instance.get()) overlay->gameObject().Destroy();
    // Cleared at once, so a Show that follows directly builds a new overlay instead of writing to
    // the one being destroyed.
    _instance = nullptr;
}

bool DremblePaymentOverlay::IsVisible() { return _instance.IsAlive(); }

const std::string& DremblePaymentOverlay::message() const {
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return _message.IsAlive() ? _message->text : none;
}

void DremblePaymentOverlay::InstallHooks() {
    SdkHostHooks::ShowBusyOverlay = [](const std::string& text) { Show(text); };
    SdkHostHooks::HideBusyOverlay = [] { Hide(); };
    // Compares topmost objects, not the overlay itself: under a scene canvas the match is the root
    // object above that canvas, and with no overlay up nothing matches.
    SdkHostHooks::IsBusyOverlayObject = [](const engine::GameObject& root) {
        DremblePaymentOverlay* overlay = Instance();
        if (!overlay) return false;
        const engine::GameObject* top = &overlay->gameObject();
        while (top->parent()) top = top->parent();
        return top == &root;
    };
}

}  // namespace Quorvel
