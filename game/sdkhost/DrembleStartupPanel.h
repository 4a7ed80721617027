#pragma once
// What the start-up scene shows while the SDK gate is shut: a line saying the game is connecting,
// and once start-up is blocked, its code with Retry and Exit, which go to the SDK host.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class DrembleStartupPanel : public engine::Component {
public:
    static constexpr const char* kConnectingText = "Connecting…";
    static constexpr const char* kBlockedPrefix = "Start-up blocked: ";

    engine::Label* status = nullptr;
    engine::GameObject* blockedControls = nullptr;  // Retry and Exit
    engine::Button* retryButton = nullptr;
    engine::Button* exitButton = nullptr;

    void Start() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace Quorvel
