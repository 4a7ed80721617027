#pragma once
// Moves the mascot's pictures after its animator: the state it is in and how far through it.
// Idle bobs and flaps, a blink shuts the eyes, the poses tilt the head, roll the eyes or close
// the mouth, sad droops and dims, scared trembles, happy hops, and the exit flies up and away.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

namespace Quorvel {

class FireflyPuppet : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> body;  // moves and turns as a whole
    engine::Ref<engine::Image> glow, bodyImage, leftWing, rightWing, mouth;
    engine::Ref<engine::GameObject> leftPupil, rightPupil, leftLid, rightLid;
    // How far the exit carries the mascot, canvas units (up and to the side).
    engine::Vec2 exitOffset{260, 1500};

    void LateUpdate() override;

private:
    void Pose(std::string_view state, float t, float phase);
    float time_ = 0;
};

}  // namespace Quorvel
