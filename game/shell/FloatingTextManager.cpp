/*
 * Shows short toasts on a canvas the manager builds for itself when it wakes. Show is the way in:
 * it creates the manager if needed and hands the text to CreateMessage, which builds the box and
 * label, sizes them and starts the tween that ends by destroying the toast. Coin gains take the
 * same path: Start launches a routine that waits for the wallet, records its balance and
 * subscribes, and later changes are compared with lastCoinValue.
 */
#include "game/shell/FloatingTextManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

namespace tween = engine::tween;

void FloatingTextManager::Bootstrap() {
    if (Instance() || !engine::World::HasCurrent()) return;
    engine::World::Current().CreateObject(kObjectName).AddComponent<FloatingTextManager>();
}

void FloatingTextManager::Show(const std::string& message) {
    if (message.empty()) return;
    if (!Instance()) Bootstrap();
    // Instance() is read again because Bootstrap creates nothing while there is no current world;
    // the message is then dropped.
    if (FloatingTextManager* manager = Instance()) manager->CreateMessage(message);
}

void FloatingTextManager::Awake() {
    // A duplicate leaves before it registers or adds a canvas, and its whole object goes, not just
    // this component.
    if (AnotherInstanceIsAlive()) {
        gameObject().Destroy();
        return;
    }
    InitSignleton(this);
    if (!gameObject().parent()) world().scenes().DontDestroyOnLoad(gameObject());
    // Its own overlay over everything; toasts never take the pointer, so nothing below is blocked.
    engine::Canvas& c = gameObject().AddComponent<engine::Canvas>();
    c.renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    c.sortingOrder = kSortingOrder;
    c.overrideSorting = true;
    canvas = &c;
}

void FloatingTextManager::Start() {
    // Only the registered instance subscribes, so a duplicate can't toast the same gain twice.
    if (IsRegisteredInstance()) StartRoutine(SubscribeWhenWalletExists());
}

engine::Routine FloatingTextManager::SubscribeWhenWalletExists() {
    while (!ResourceManager::Instance()) co_await engine::WaitFrame{};
    ResourceManager* wallet = ResourceManager::Instance();
    // The balance is recorded before subscribing, so coins already owned are not announced as a
    // gain.
    lastCoinValue = wallet->GetResourceValue(ResourceType::Coin);
    // The handler captures a raw this, so OnDestroy has to disconnect it, using the same this as
    // the key.
    wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t value) {
        OnResourceChanged(type, value);
    });
}

void FloatingTextManager::OnDestroy() {
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

void FloatingTextManager::OnResourceChanged(ResourceType type, int32_t value) {
    if (type != ResourceType::Coin) return;
    // Widened before subtracting: a jump from -2,000,000,000 to 2,000,000,000 is a gain that 32
    // bits can't hold.
    const int64_t gain = static_cast<int64_t>(value) - lastCoinValue;
    // Moves on a fall as well, so 200 to 100 to 150 toasts "coin +50" at the last step.
    lastCoinValue = value;
    if (gain > 0) Show("coin +" + std::to_string(gain));
}

engine::GameObject* FloatingTextManager::CreateMessage(const std::string& message) {
    engine::GameObject& root = engine::CreateUiObject(gameObject(), "FloatingText");
    auto& rect = *root.GetComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& box = root.AddComponent<engine::Image>();
    box.color = engine::Color{0, 0, 0, 0.85f};
    box.raycastTarget = false;

    engine::GameObject& textObject = engine::CreateUiObject(root, "Text");
    textObject.GetComponent<engine::RectTransform>()->SetInsets(sidePadding, 10, sidePadding, 10);
    auto& label = textObject.AddComponent<engine::Label>();
    label.text = message;
    label.fontSize = static_cast<float>(fontSize);
    label.color = engine::Color{1, 1, 1, 1};
    label.alignment = engine::TextAlign::Center;
    label.verticalAlignment = engine::VerticalAlign::Middle;
    label.wrap = true;
    label.raycastTarget = false;

    // The cap is a fraction of the canvas width in reference units (the canvas is matched to the
    // height), so a long toast fits on any screen shape.
    const float canvasWidth = engine::Canvas::size().x;
    // With a canvas 1000 wide the cap is 800: a 300 label gives 300 + 48 = 348, a 10 label is
    // raised to 80, and a 900 label is cut to 800 and wraps. The cap is applied last, so it also
    // beats the 80 minimum on a very narrow canvas.
    const float width = std::min(maxWidthRatio * canvasWidth, std::max(80.0f, label.preferredWidth() + 2 * sidePadding));
    // Anchor and pivot both sit at the top centre, so a taller box grows downward and its top edge
    // stays at topOffset.
    rect.setAnchors({0.5f, 1}, {0.5f, 1});
    rect.setPivot({0.5f, 1});
    rect.setSizeDelta({width, 56});  // the text's width follows from the box's
    // Read only after the width is set, because wrapping decides the line count. The 20 covers the
    // label's top and bottom insets of 10 each: a text 90 high gives 110, one 30 high stays at 56.
    const float height = std::max(56.0f, label.preferredHeight() + 20);
    rect.setSizeDelta({width, height});
    rect.setAnchoredPosition({0, -topOffset});

    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;

    engine::Ref<engine::GameObject> toast(&root);
    auto alpha = [&group] { return group.alpha; };
    auto setAlpha = [&group](float a) { group.alpha = a; };
    engine::Ref<engine::RectTransform> rectRef(&rect);
    // With the default duration the fade-in runs from 0 to 0.15 s and the drift from 0.15 to 1.55
    // s, moving y from -120 to -144. The fade-out is inserted at 0.15 + 1.4 - 0.3 = 1.25 s, so
    // both end together.
    tween::Sequence()
        .Append(tween::DoFade(&group, alpha, setAlpha, 1.0f, kFadeInSeconds))
        .Append(tween::To<float>([rectRef] { return rectRef->anchoredPosition().y; },
                                 [rectRef](float y) { rectRef->setAnchoredPosition({0, y}); }, -topOffset - kDrift,
                                 duration)
                    .SetEase(engine::Ease::OutCubic)
                    .SetTarget(&root))
        .Insert(kFadeInSeconds + duration - kFadeOutSeconds,
                tween::DoFade(&group, alpha, setAlpha, 0.0f, kFadeOutSeconds).SetEase(engine::Ease::Linear))
        .SetTarget(&root)
        .OnComplete([toast] {
            // Looked up through the Ref, so a toast that is already gone is not destroyed again.
            if (engine::GameObject* g = toast.get()) g->Destroy();
        });
    return &root;
}

}  // namespace Quorvel
