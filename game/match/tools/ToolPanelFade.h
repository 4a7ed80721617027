#pragma once
// The show and close looks of a booster tool's panel: the animation events "FadeIn" and "FadeOut"
// fade the panel's canvas group, so the panel comes and goes with the tool's animator states.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel {

class ToolPanelFade : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr float kSeconds = 0.25f;

    engine::Ref<engine::CanvasGroup> group;

    bool OnAnimationEvent(const std::string& name) override;

private:
    void FadeTo(float alpha);
};

}  // namespace Quorvel
