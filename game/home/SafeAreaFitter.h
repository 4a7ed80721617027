#pragma once
// Fits an interface element into the screen's safe area (clear of notches and rounded corners):
// AnchorClamp pulls its anchors inside the area, Shift moves both anchors to the nearer edge, and
// ChildShift moves its children (or the listed targets) down from the top edge or up from the
// bottom one. Positions are set from stored bases, so repeated fits never add up; it refits
// whenever the safe area or the screen size changes. A safe area that is empty, too small or
// outside the screen by more than 1 % is not applied and is tried again next frame.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

class SafeAreaFitter : public engine::Component {
public:
    enum class Mode { AnchorClamp = 0, Shift = 1, ChildShift = 2 };
    struct ChildBase {
        engine::Ref<engine::RectTransform> target;
        engine::Vec2 position;
    };

    Mode mode = Mode::AnchorClamp;
    std::vector<engine::Ref<engine::RectTransform>> childShiftTargets;
    std::vector<ChildBase> childBasePositions;

    void Apply();

    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::RectTransform*> Targets();
    void RebuildBasePositions();

    std::map<const engine::RectTransform*, engine::Vec2> _basePositions;
    engine::Rect _appliedSafeArea{};
    engine::Vec2 _appliedScreenSize{};
    bool applied_ = false;
};

}  // namespace Quorvel
