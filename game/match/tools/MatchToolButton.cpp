/*
 * Applies state to the button's parts and turns pointer events into scale tweens and the OnClick
 * event. The setters for the count and the background compare with a cached value and touch the
 * scene only on a change, while the button and lock getters read the active flag of the object
 * itself. Press and release both scale `container`, so each stops what is running there before it
 * starts its own tween. Parts are looked up through their Ref at use, and a missing one just skips
 * its own update.
 */
#include "game/match/tools/MatchToolButton.h"

#include <string>

#include "engine/tween/Tweens.h"

namespace Quorvel {

namespace tween = engine::tween;

void MatchToolButton::Count(int value) {
    // The cached count starts at -1, so a first Count(0) still gets past this test and writes "+"
    // and the zero picture.
    if (value == _count) return;
    _count = value;
    if (auto* text = countText.get()) text->text = value <= 0 ? "+" : std::to_string(value);
    if (auto* badge = countBGImage.get()) badge->sprite = value > 0 ? positiveCountBG : zeroCountBG;
}

void MatchToolButton::ShowBackground(bool value) {
    if (value == _showBackground) return;
    _showBackground = value;
    backgroundTween.Kill();
    engine::Image* image = bGImage.get();
    if (!image) return;
    // The fade starts from the opposite end, not from the alpha reached so far: showing jumps to 0
    // and runs to 1, hiding jumps to 1 and runs to 0.
    image->color.a = value ? 0.0f : 1.0f;
    engine::Ref<engine::Image> target(image);
    backgroundTween = tween::DoFade(
                          engine::Ref<engine::Object>(image), [target] { return target ? target->color.a : 0.0f; },
                          [target](float a) {
                              if (auto* i = target.get()) i->color.a = a;
                          },
                          value ? 1.0f : 0.0f, backgroundFadeDuration)
                          .OnComplete([self = engine::Ref<MatchToolButton>(this)] {
                              if (auto* b = self.get()) b->backgroundTween = {};
                          });
}

bool MatchToolButton::ShowButton() const { return buttonContainer && buttonContainer->activeSelf(); }

void MatchToolButton::ShowButton(bool value) {
    if (auto* go = buttonContainer.get()) go->SetActive(value);
}

bool MatchToolButton::ShowLock() const { return lockContainer && lockContainer->activeSelf(); }

void MatchToolButton::ShowLock(bool value) {
    if (auto* go = lockContainer.get()) go->SetActive(value);
}

void MatchToolButton::OnPointerDown(const engine::PointerEventData&) {
    engine::GameObject* c = container.get();
    if (!c) return;
    tween::Kill(c);
    tween::DoScale(c->transform(), kPressScale, kPressSeconds).SetEase(engine::Ease::Linear);
}

void MatchToolButton::OnPointerUp(const engine::PointerEventData&) {
    engine::GameObject* c = container.get();
    if (!c) return;
    tween::Kill(c, tween::property::Scale);  // the press shrink would fight the spring back
    tween::DoScale(c->transform(), 1.0f, kReleaseSeconds).SetEase(engine::Ease::OutElastic);
}

void MatchToolButton::OnPointerClick(const engine::PointerEventData&) { OnClick.Raise(); }

}  // namespace Quorvel
