#pragma once
// "RefillHeartWindow": offered when a level cannot start for want of hearts. It counts down to the
// next heart, closes itself when that heart is due, and fills the hearts for coins.
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Label.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class RefillHeartWindow : public WindowContent {
public:
    static constexpr const char* kName = "RefillHeartWindow";

    engine::Ref<engine::Label> CostText;
    engine::Ref<engine::Label> TimeText;

    // Too few coins: hands over to "NotEnoughCoinWindow". Hearts already full cost nothing and
    // are never lowered.
    void Buy();
    void CloseWindow();

    void Start() override;

private:
    engine::Routine Countdown();
};

}  // namespace Quorvel
