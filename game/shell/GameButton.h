#pragma once
// The standard button of every dialog: its content shrinks while pressed and springs back on
// release; a click raises onClick and plays "click". The inactive look is only a look: an
// inactive button still clicks.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/EmptyEventTrigger.h"

namespace Quorvel {

class GameButton : public EmptyEventTrigger {
public:
    // How the background and icon are drawn in one look.
    struct Material {
        bool grey = false;
    };

    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kReleaseDelay = 0.05f;
    static constexpr float kReleaseSeconds = 0.3f;

    engine::Ref<engine::GameObject> content;  // shrinks while pressed; may be absent
    engine::Ref<engine::Image> background;    // may be absent
    engine::Ref<engine::Image> icon;          // may be absent
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> secondLabel;
    Material activeMaterial{false};
    Material deactiveMaterial{true};
    engine::Color activeTextColor{1, 1, 1, 1};
    engine::Color DeactiveTextColor{0.75f, 0.75f, 0.75f, 1};
    engine::Ref<engine::GameObject> LoadingObject;  // busy indicator; may be absent
    engine::Vec3 pressScale{0.9f, 0.9f, 0.9f};
    engine::Vec3 normalScale{1, 1, 1};  // the content's own scale once the button wakes

    std::string text() const;
    void text(const std::string& value);
    const engine::Sprite* Icon() const;
    void Icon(const engine::Sprite* sprite);
    bool active() const { return _active; }
    void active(bool value);
    bool Loading() const { return _loading; }
    // Busy: shows the loading object and hides the labels and the icon. Needs a loading object.
    void Loading(bool busy);

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

private:
    void Redraw();
    void ScaleContent(engine::Vec3 to, float seconds, float delay, engine::Ease ease);

    bool _active = false;
    bool _loading = false;
};

}  // namespace Quorvel
