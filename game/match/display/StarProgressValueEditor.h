#pragma once
// A threshold label under the star bar, shown only while a level is edited.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class StarProgressValueEditor : public engine::Component {
public:
    engine::Ref<engine::Label> Value;
    int PointIndex = -1;
};

}  // namespace Quorvel
