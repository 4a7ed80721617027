#pragma once
// A button of the match's tool bar: a background, the tool's icon with a count badge, and a lock
// picture that stands in for the button below the tool's unlock level. Its content shrinks while
// pressed and springs back on release; every click raises OnClick. The count reads "+" at 0 (the
// player can buy more) and the badge switches to its zero picture.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class MatchToolButton : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float kPressScale = 0.9f;
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kReleaseSeconds = 0.3f;

    engine::Ref<engine::GameObject> container;  // the part scaled on press
    engine::Ref<engine::Image> bGImage;
    engine::Ref<engine::Image> countBGImage;  // may be absent
    const engine::Sprite* positiveCountBG = nullptr;
    const engine::Sprite* zeroCountBG = nullptr;
    engine::Ref<engine::Label> countText;
    engine::Event<> OnClick;
    float backgroundFadeDuration = 1;
    engine::Ref<engine::GameObject> buttonContainer;  // the unlocked button
    engine::Ref<engine::GameObject> lockContainer;    // the lock picture

    int Count() const { return _count; }
    void Count(int value);
    bool ShowBackground() const { return _showBackground; }
    void ShowBackground(bool value);
    bool ShowButton() const;
    void ShowButton(bool value);
    bool ShowLock() const;
    void ShowLock(bool value);

    void OnPointerDown(const engine::PointerEventData& e) final;
    void OnPointerUp(const engine::PointerEventData& e) final;
    void OnPointerClick(const engine::PointerEventData& e) override;

private:
    int _count = -1;
    engine::TweenHandle backgroundTween;
    bool _showBackground = true;
};

}  // namespace Quorvel
