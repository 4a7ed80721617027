#pragma once
// Hooks for animation events: the events "Call_1".."Call_3" (or the calls of the same names)
// raise the matching scene event.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Animator.h"

namespace Quorvel {

class FunctionCallAnimationInterface : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::Event<> callBack1;
    engine::Event<> callBack2;
    engine::Event<> callBack3;

    void Call_1() { callBack1.Raise(); }
    void Call_2() { callBack2.Raise(); }
    void Call_3() { callBack3.Raise(); }

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
