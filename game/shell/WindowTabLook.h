#pragma once
// Shows a tab's state on its button: the active look while the tab animator is in its active
// state, the inactive (grey) look otherwise. The tab template's states raise "TabActive" and
// "TabInactive" as they are entered.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

namespace Quorvel {

class GameButton;

class WindowTabLook : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kActiveEvent = "TabActive";
    static constexpr const char* kInactiveEvent = "TabInactive";

    engine::Ref<GameButton> button;

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
