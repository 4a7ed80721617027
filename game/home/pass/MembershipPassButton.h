#pragma once
// The home screen's pass button with its badge: the number of pass prizes that can be collected
// now. Worked out before the button's first frame and when the pass dialog collects a prize.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class MembershipPassButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> AvailableCountContainer;
    engine::Ref<engine::Label> AvailableCountText;

    int AvailableCount() const { return _AvailableCount; }
    // A changed value is written to the badge, which shows exactly while it is above 0.
    void AvailableCount(int value);
    void Refresh();

    void Start() override;

private:
    int _AvailableCount = 0;
};

}  // namespace Quorvel
