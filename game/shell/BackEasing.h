#pragma once
// The back easings of the dialog templates, as keyframed curves: out-back overshoots its end by
// about 10 % before settling (a dialog pops open), in-back dips below its start before leaving
// (a dialog shrinks away). The engine's named easings have no back family.
#include "engine/tween/AnimationCurve.h"

namespace Quorvel {

class BackEasing {
public:
    static const engine::AnimationCurve& Out();
    static const engine::AnimationCurve& In();
};

}  // namespace Quorvel
