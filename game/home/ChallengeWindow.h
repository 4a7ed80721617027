/*
 * Holds the widgets and pictures of the challenge dialog together with the one challenge they
 * display. The references are public so that the code building the dialog can wire them, and Show
 * skips the step of a widget that is not set. Changing the end time is what starts the private
 * countdown, and Show does that as its last step.
 */
#pragma once
// "ChallengeWindow": a challenge's goal, its progress and countdown, and once it is complete the
// button that collects its prize.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/home/ChallengeProducer.h"
#include "game/shell/AnimatedProgressBox.h"
#include "game/shell/WindowContent.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class ChallengeWindow : public WindowContent {
public:
    static constexpr const char* kName = "ChallengeWindow";

    engine::Ref<engine::Label> DescText;
    engine::Ref<engine::Image> BigRequiredIcon;
    engine::Ref<engine::Image> RequiredIcon;
    engine::Ref<engine::Image> PrizeIcon;
    engine::Ref<engine::Label> PrizeValue;
    engine::Ref<AnimatedProgressBox> ProgressBox;
    engine::Ref<engine::Label> TimeText;
    engine::Ref<engine::GameObject> ProgressContainer;
    engine::Ref<engine::GameObject> RecieveButtonContainer;
    // The rocket, bomb and disco ball pictures serve both as goal and as prize. A null prize
    // picture leaves PrizeIcon unchanged.
    const engine::Sprite* MissleIcon = nullptr;
    const engine::Sprite* BombIcon = nullptr;
    const engine::Sprite* DiscoBallIcon = nullptr;
    const engine::Sprite* ThreeStarIcon = nullptr;
    const engine::Sprite* VictoryIcon = nullptr;
    const engine::Sprite* CoinIcon = nullptr;
    const engine::Sprite* HammerIcon = nullptr;
    const engine::Sprite* AnvilIcon = nullptr;
    const engine::Sprite* BoxingGloveIcon = nullptr;
    const engine::Sprite* DiceIcon = nullptr;
    // Kept after Show because Countdown and GetReward read it later; it is replaced by each Show.
    ChallengeProducer::Challenge challenge;

    int64_t EndTime() const { return _EndTime; }
    void EndTime(int64_t endTime);

    void Show(ChallengeProducer::Challenge shown);
    // Collects the shown challenge's prize, then closes.
    void GetReward();
    void CloseWindow();

private:
    engine::Routine Countdown();
    // The setter compares against this value, so only a different end time restarts the countdown.
    int64_t _EndTime = 0;
};

}  // namespace Quorvel
