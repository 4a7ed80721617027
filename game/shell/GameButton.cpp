/*
 * Drives a button's look and its reaction to the pointer. Pointer handlers raise their event first
 * and then start the scale tween or the sound, and they do nothing while Interactable() is false.
 * The active and loading setters return early when nothing changes, and _active feeds only Redraw,
 * not the handlers.
 */
#include "game/shell/GameButton.h"

#include "engine/tween/Tweens.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace tween = engine::tween;

void GameButton::Awake() {
    EmptyEventTrigger::Awake();
    // _active starts false, so this call passes the equality check and the first Redraw really
    // happens.
    active(true);
    // Taken before any press has shrunk the content, so a release returns to the scale set in the
    // template rather than to 1.
    if (auto* c = content.get()) normalScale = c->transform().localScale();
}

std::string GameButton::text() const { return label ? label->text : std::string(); }

void GameButton::text(const std::string& value) {
    if (auto* l = label.get()) l->text = value;
}

const engine::Sprite* GameButton::Icon() const { return icon ? icon->sprite : nullptr; }

void GameButton::Icon(const engine::Sprite* sprite) {
    if (auto* i = icon.get()) i->sprite = sprite;
}

void GameButton::active(bool value) {
    if (value == _active) return;
    _active = value;
    Redraw();
}

void GameButton::Redraw() {
    const Material& look = _active ? activeMaterial : deactiveMaterial;
    if (auto* b = background.get()) b->grey = look.grey;
    if (auto* i = icon.get()) i->grey = look.grey;
    if (auto* l = label.get()) l->color = _active ? activeTextColor : DeactiveTextColor;
}

void GameButton::Loading(bool busy) {
    // Without a loading object the request is dropped and _loading stays as it was, so the labels
    // are not hidden with nothing in their place.
    if (busy == _loading || !LoadingObject) return;
    _loading = busy;
    LoadingObject->SetActive(busy);
    // Each part is optional in a template; a missing one is simply not there to hide.
    if (auto* l = label.get()) l->gameObject().SetActive(!busy);
    if (auto* l = secondLabel.get()) l->gameObject().SetActive(!busy);
    if (auto* i = icon.get()) i->gameObject().SetActive(!busy);
}

void GameButton::ScaleContent(engine::Vec3 to, float seconds, float delay, engine::Ease ease) {
    engine::GameObject* c = content.get();
    if (!c) return;
    // A quick tap starts the release while the press may still be running; killing the old scale
    // tween keeps the two from pulling on the same value.
    tween::Kill(c, tween::property::Scale);
    tween::DoScale(c->transform(), to, seconds).SetDelay(delay).SetEase(ease);
}

void GameButton::OnPointerDown(const engine::PointerEventData&) {
    if (!Interactable()) return;
    onPress.Raise();
    ScaleContent(pressScale, kPressSeconds, 0, engine::kDefaultEase);
}

void GameButton::OnPointerUp(const engine::PointerEventData&) {
    if (!Interactable()) return;
    onRelease.Raise();
    ScaleContent(normalScale, kReleaseSeconds, kReleaseDelay, engine::Ease::OutElastic);
}

void GameButton::OnPointerClick(const engine::PointerEventData&) {
    if (!Interactable()) return;
    onClick.Raise();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("click", 0.05f);
}

}  // namespace Quorvel
