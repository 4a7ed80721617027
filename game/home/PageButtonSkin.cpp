/*
 * Swaps the button's sprite from inside its animator's states. Setting the bool "Selected" moves
 * between two states, and each fires an event at time 0 that comes back to OnAnimationEvent, which
 * picks the sprite.
 */
#include "game/home/PageButtonSkin.h"

namespace Quorvel {

std::shared_ptr<const engine::AnimatorController> PageButtonSkin::Controller() {
    // Built on the first call and shared by the buttons; it holds no data of a single button.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState({"Normal", 0.2f, false, {{0.0f, "ShowNormal"}}});
        c->AddState({"Selected", 0.2f, false, {{0.0f, "ShowSelected"}}});
        c->AddParameter({"Selected", engine::AnimatorParameterType::Bool});
        c->AddTransition({"Normal", "Selected", {engine::AnimatorCondition::BoolIs("Selected", true)}});
        c->AddTransition({"Selected", "Normal", {engine::AnimatorCondition::BoolIs("Selected", false)}});
        return c;
    }();
    return controller;
}

bool PageButtonSkin::OnAnimationEvent(const std::string& name) {
    const bool selected = name == "ShowSelected";
    if (!selected && name != "ShowNormal") return false;
    if (engine::Image* face = image.get()) face->sprite = selected ? selectedSprite : normalSprite;
    return true;
}

}  // namespace Quorvel
