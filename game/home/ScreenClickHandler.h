#pragma once
// Raises OnClick whenever the primary pointer is released anywhere on the screen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quorvel {

class ScreenClickHandler : public engine::Component {
public:
    engine::Event<> OnClick;

    void Update() override;
};

}  // namespace Quorvel
