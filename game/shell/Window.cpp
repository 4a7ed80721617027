#include "game/shell/Window.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/shell/WindowContent.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace tween = engine::tween;

WindowManager* Window::Manager() const {
    if (manager_.IsAlive()) return manager_.get();
    WindowManager* m = WindowManager::Instance();
    return m && !m->IsDestroying() ? m : nullptr;
}

void Window::Awake() {
    if (auto* body = gameObject().GetComponentInChildren<WindowContent>(true)) {
        Content = body;
        body->window = this;
    }
    if (!canvasGroup) {
        auto* group = GetComponent<engine::CanvasGroup>();
        canvasGroup = group ? group : &gameObject().AddComponent<engine::CanvasGroup>();
    }
    canvasGroup->alpha = 0;
}

void Window::Start() { createdFrameIndex = world().time().frameCount(); }

void Window::Show() {
    showTween_ = tween::DoScale(transform(), 1.0f, kShowSeconds).SetEase(ShowAnimationCurve).OnUpdate([group = canvasGroup] {
        if (auto* g = group.get()) g->alpha = 1;
    });
}

void Window::Closeable(bool closeable) {
    if (closeable == _closeable) return;
    _closeable = closeable;
    if (auto* button = CloseButton.get()) button->SetActive(closeable);
}

bool Window::TryClose() {
    if (!_closeable || closing_ || world().time().frameCount() == createdFrameIndex) return false;
    closing_ = true;
    showTween_.Kill();
    engine::CanvasGroup* group = canvasGroup.get();
    if (group) group->interactable = false;

    if (WindowManager* manager = Manager()) manager->WindowClosed(*this);

    if (closeDelay > 0) {
        tween::Kill(&gameObject(), tween::property::Scale);
        tween::DoScale(transform(), kHiddenScale, closeDelay).SetEase(HideAnimationCurve);
        if (group)
            tween::DoFade(engine::Ref<engine::Object>(group), [group] { return group->alpha; },
                          [group](float a) { group->alpha = a; }, 0.0f, closeDelay)
                .SetEase(engine::Ease::Linear);
    } else {
        transform().setLocalScale({kHiddenScale, kHiddenScale, kHiddenScale});
        if (group) group->alpha = 0;
    }
    onClosing.Raise();
    // A pending final close goes with the dialog: the delayed call is bound to this component.
    if (closeDelay > 0) Invoke("InternalClose", closeDelay, [this] { InternalClose(); });
    else InternalClose();
    return true;
}

void Window::InternalClose() {
    // Made non-closeable during its close effect: it stays, invisible and off the stack.
    if (!_closeable) return;
    if (auto* body = Content.get(); body && !body->IsDestroying()) body->WindowClosed();
    gameObject().Destroy();
    if (WindowManager* manager = Manager()) manager->WindowDestroyed(*this);
    onClosed.Raise();
}

void Window::OnDestroy() {
    // Destroyed while still open (by hand, not by a scene unload that takes the manager too):
    // drop it from the stack without running any hook.
    if (closing_) return;
    if (WindowManager* manager = Manager()) manager->Forget(*this);
}

}  // namespace Quorvel
