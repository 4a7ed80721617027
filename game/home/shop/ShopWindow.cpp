/*
 * Moves a shop panel between its resting place, windowTop below the screen's top, and a spot one
 * screen height down, out of view. Show, Hide and ToggleShow set closed and then call
 * RefreshPosition, which fits the panel to the canvas and starts the tween. The tween's completion
 * clears the flag of that slide and, after a slide out, switches the content off and raises
 * OnClosed.
 */
#include "game/home/shop/ShopWindow.h"

#include "engine/tween/Tweens.h"
#include "game/home/HomeHooks.h"

namespace Quorvel {

namespace tween = engine::tween;

void ShopWindow::Start() {
    InitSignleton(this);
    // Placed in a dialog, the panel slides over the screen canvas it was opened on.
    if (!canvasTransform && rectTransform)
        if (engine::Canvas* root = rectTransform->rootCanvas()) canvasTransform = root->GetComponent<engine::RectTransform>();
    HomeShopHooks::HideShopPanelIfShown = [] {
        ShopWindow* panel = Instance();
        if (!panel || !panel->IsShown()) return false;
        panel->Hide();
        return true;
    };
    // Parks the panel one screen height down before the first refresh, because the slide starts
    // from the panel's current position; while closed is false, the refresh then brings it into
    // view.
    if (engine::RectTransform* panel = rectTransform.get(); panel && canvasTransform)
        panel->setAnchoredPosition({0, -canvasTransform->size().y});
    RefreshPosition();
}

void ShopWindow::OnDestroy() {
    if (!IsRegisteredInstance()) return;
    tweener.Kill();
    HomeShopHooks::HideShopPanelIfShown = nullptr;
    ClearSignleton();
}

void ShopWindow::Show() {
    closed = false;
    RefreshPosition();
}

void ShopWindow::Hide() {
    closed = true;
    RefreshPosition();
}

void ShopWindow::ToggleShow() {
    closed = !closed;
    RefreshPosition();
}

void ShopWindow::RefreshPosition() {
    engine::RectTransform* screen = canvasTransform.get();
    engine::RectTransform* panel = rectTransform.get();
    if (!screen || !panel) return;
    const engine::Vec2 size = screen->size();
    panel->setAnchors({0.5f, 1}, {0.5f, 1});
    panel->setPivot({0.5f, 1});
    // With anchor and pivot on the top edge, a canvas 1920 high and windowTop -297 give a panel
    // 1623 high that rests 297 below the top, so its lower edge meets the bottom of the screen.
    panel->setSizeDelta({size.x, size.y + windowTop});
    if (closing || opening) return;  // the running slide ends as it started
    const engine::Vec2 target = closed ? engine::Vec2{0, -size.y} : engine::Vec2{0, windowTop};
    (closed ? opening : closing) = true;
    if (!closed && container) container->SetActive(true);
    tweener.Kill();
    engine::Ref<engine::RectTransform> moved(panel);
    engine::Ref<ShopWindow> self(this);
    tweener = tween::To(
                  [moved] { return moved ? moved->anchoredPosition() : engine::Vec2{}; },
                  [moved](engine::Vec2 p) {
                      if (moved) moved->setAnchoredPosition(p);
                  },
                  target, kSlideSeconds)
                  .SetTarget(engine::Ref<engine::Object>(&gameObject()))
                  .OnComplete([self, out = closed] {
                      ShopWindow* w = self.get();
                      if (!w) return;
                      w->tweener = {};
                      if (!out) {
                          w->closing = false;
                          return;
                      }
                      w->opening = false;
                      if (w->container) w->container->SetActive(false);
                      // Raised last, when the flag, the tween handle and the container are
                      // settled, so a listener can ask for a new slide at once.
                      w->OnClosed.Raise();
                  });
    if (closed) tweener.SetEase(engine::Ease::OutCubic);
}

}  // namespace Quorvel
