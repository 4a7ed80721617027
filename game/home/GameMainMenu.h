#pragma once
// The root of the home's pages: wakes every page and sets the drag threshold for the screen's
// density, so a finger's tremble on a dense screen does not turn a tap into a page drag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quorvel {

class GameMainMenu : public engine::Component {
public:
    // Pixels a press may move at 160 dpi. The threshold is worked out from this fixed base on
    // every home start, so visits never compound it.
    static constexpr float kBaseDragThreshold = 10;

    std::vector<engine::Ref<engine::GameObject>> Pages;
    engine::Ref<engine::GameObject> pageNavigation;
    engine::Ref<engine::GameObject> topBar;

    static float DragThreshold(float dpi);

    void Awake() override;
    void Start() override;
};

}  // namespace Quorvel
