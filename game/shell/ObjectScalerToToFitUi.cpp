/*
 * Each frame recomputes the local scale by passing the element's scale as a vector through world
 * space; with no element, the last scale stays.
 */
#include "game/shell/ObjectScalerToToFitUi.h"

namespace Quorvel {

void ObjectScalerToToFitUi::Update() {
    engine::RectTransform* item = itemToFit.get();
    if (!item) return;
    engine::Vec3 s = item->transform().localScale();
    if (engine::Transform* p = item->transform().parent()) s = p->TransformVector(s);
    if (engine::Transform* p = transform().parent()) s = p->InverseTransformVector(s);
    transform().setLocalScale({s.x * goalItemScaleRatio.x, s.y * goalItemScaleRatio.y, s.z * goalItemScaleRatio.z});
}

}  // namespace Quorvel
