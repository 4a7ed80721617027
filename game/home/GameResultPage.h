#pragma once
// A home page for the outcome of a level: its Close leads back to the main page. The level's own
// outcome is told by the match's dialogs; this page shows nothing of a level yet, so Show leaves
// it as it is, and its two bars are decoration of the page.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/AnimatedProgressBox.h"

namespace Quorvel {

class GameResultPage : public engine::Component {
public:
    engine::Ref<AnimatedProgressBox> BackgroundProgress;
    engine::Ref<AnimatedProgressBox> CardProgress;

    void Show(int level, bool victory);
    // Back to the main page (GameManager.MainMenu).
    void Close();
};

}  // namespace Quorvel
