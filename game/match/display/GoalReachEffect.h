#pragma once
// A burst played on a goal icon: its image swells and fades, then the object goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Quorvel {

class GoalReachEffect : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    float duration = 0.45f;
    float startScale = 0.6f;
    float endScale = 1.6f;

    void Start() override;
};

}  // namespace Quorvel
