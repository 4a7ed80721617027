#pragma once
// The star chest on the home screen: fills with the stars won in levels and opens at
// StarChest_StarCount of them, taking exactly that many (the surplus stays). Stars won since the
// home screen was last seen fly in, at most three, before the bar counts them; the last landing
// brings the play button's crowns up to date.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/AnimatedProgressBox.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class HomePlayButton;
class StarEarnAnimation;

class StarChestButton : public engine::Component {
public:
    static constexpr double kFlightDelayMs = 1000;

    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::Image> BGImage;
    const engine::Sprite* NormalBG = nullptr;
    const engine::Sprite* ActiveBG = nullptr;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> descText;
    engine::Ref<engine::Label> openText;
    engine::Ref<engine::Animator> chestAnimation;  // bool "Play"
    engine::Ref<engine::ParticleSystem> particles;  // bursts as each star lands
    engine::Ref<StarEarnAnimation> starEarnAnimation;
    engine::Ref<AnimatedProgressBox> progressBox;
    engine::TweenHandle earnTween;
    engine::Ref<HomePlayButton> homePlayButton;
    // Stars already in the wallet but still in the air.
    int notReachedStarCount = 0;

    // The star count last seen, kept across home-screen visits so that stars won in a level fly
    // in when the home screen comes back.
    static inline int32_t lastStarCount = 0;
    static inline bool isInited = false;
    static void Init() {
        lastStarCount = 0;
        isInited = false;
    }

    // The stars the bar shows: the wallet's minus those still flying.
    int32_t ShownStars() const;

    void Refresh();
    void RefreshProgress();
    void PlayStarEarnEffect(int count);
    // One star has landed in the chest.
    void StarReachedToChest();
    // Does nothing while a chest dialog is still alive: its grant may not have run yet.
    void OpenChest();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FlyStars(int count);
    engine::RoutineId flight_{};
    bool flying_ = false;
};

}  // namespace Quorvel
