#pragma once
// "QuitMatchQuestionWindow": asks whether the player really leaves the level, naming what is at
// stake: the crowns brought into the level, or else the heart.
#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class QuitMatchQuestionWindow : public WindowContent {
public:
    static constexpr const char* kName = "QuitMatchQuestionWindow";

    engine::Ref<engine::Label> DescText;
    engine::Ref<engine::Image> heartImage;
    engine::Ref<engine::Image> crownImage;
    // The crown pictures: element i for i + 1 crowns.
    std::array<engine::Ref<engine::GameObject>, 3> crowns;
    bool decidedToQuit = false;
    // Raised once the dialog has closed, with whether the player quit.
    engine::Event<bool> OnWindowClosed;

    // The crowns at stake: while a match runs the wallet holds none (the match parks them), so
    // the parked count; otherwise the wallet's.
    static int CrownsAtStake();
    static std::string Text(int crowns);

    void QuitMatch();
    void CloseWindow();

    void Start() override;
    void WindowClosed() override;
};

}  // namespace Quorvel
