#pragma once
// "CrownWindow": shows how many crowns the player holds, one marker per count.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class CrownWindow : public WindowContent {
public:
    static constexpr const char* kName = "CrownWindow";

    // Element i marks i + 1 crowns.
    std::array<engine::Ref<engine::GameObject>, 3> selections;

    void CloseWindow();
    void Start() override;
};

}  // namespace Quorvel
