#pragma once
// Keeps a scene object the size of an interface element: every frame its local scale becomes the
// element's local scale carried from the element's parent space into this object's parent space,
// times goalItemScaleRatio. An object without a parent counts as in world space.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

class ObjectScalerToToFitUi : public engine::Component {
public:
    engine::Ref<engine::RectTransform> itemToFit;
    engine::Vec3 goalItemScaleRatio{1, 1, 1};

    void Update() override;
};

}  // namespace Quorvel
