#pragma once
// The home screen's row of challenge buttons: one per started challenge, by type, refreshed
// whenever the challenge list changes. Challenges not yet started show no button.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/home/ChallengeButton.h"

namespace Quorvel {

class ChallengesContainer : public engine::Component {
public:
    engine::Ref<MissleChallengeButton> missleChallengeButton;
    engine::Ref<BombChallengeButton> bombChallengeButton;
    engine::Ref<DiscoBallChallengeButton> discoBallChallengeButton;
    engine::Ref<ThreeStarChallengeButton> threeStarChallengeButton;
    engine::Ref<VictoryChallengeButton> victoryChallengeButton;

    void Refresh();

    void Start() override;
    void OnDestroy() override;

private:
    ChallengeButton* ButtonOf(ChallengeProducer::ChallengeType type) const;
};

}  // namespace Quorvel
