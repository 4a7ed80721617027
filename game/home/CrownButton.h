#pragma once
// The crown badge of the home: crowns are offered from Game_Config.CrownActiveLevel on, so below
// it the badge hides itself.
#include "engine/core/Component.h"

namespace Quorvel {

class CrownButton : public engine::Component {
public:
    void Start() override;
};

}  // namespace Quorvel
