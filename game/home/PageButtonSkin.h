#pragma once
// The look of one page button, driven by its animator's "Selected" switch: the selected button
// wears the highlight, the others the plain face.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class PageButtonSkin : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::Ref<engine::Image> image;
    const engine::Sprite* normalSprite = nullptr;
    const engine::Sprite* selectedSprite = nullptr;

    // States "Normal" and "Selected", switched by the bool "Selected"; each tells its look as it
    // is entered.
    static std::shared_ptr<const engine::AnimatorController> Controller();

    bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace Quorvel
