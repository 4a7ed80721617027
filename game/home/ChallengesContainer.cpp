/*
 * Shows the home button of each started challenge and hides the others. Refresh rebuilds the row
 * from the producer's active list; Start runs it once and then subscribes it to the list's change
 * event, and OnDestroy ends that subscription.
 */
#include "game/home/ChallengesContainer.h"

#include "game/shell/SharedFunc.h"

namespace Quorvel {

using CT = ChallengeProducer::ChallengeType;

// Gives null for an unknown type or an unset reference; both callers skip it.
ChallengeButton* ChallengesContainer::ButtonOf(CT type) const {
    switch (type) {
        case CT::MissleChallenge: return missleChallengeButton.get();
        case CT::BombChallenge: return bombChallengeButton.get();
        case CT::DiscoBallChallenge: return discoBallChallengeButton.get();
        case CT::ThreeStarChallenge: return threeStarChallengeButton.get();
        case CT::VictoryChallenge: return victoryChallengeButton.get();
        default: return nullptr;
    }
}

void ChallengesContainer::Start() {
    Refresh();
    if (ChallengeProducer* producer = ChallengeProducer::Instance())
        producer->OnChallengsChanges.Connect(this, [this] { Refresh(); });
}

void ChallengesContainer::OnDestroy() {
    // The subscribed lambda holds a plain this pointer, so it must not outlive the component.
    if (ChallengeProducer* producer = ChallengeProducer::Instance()) producer->OnChallengsChanges.Disconnect(this);
}

void ChallengesContainer::Refresh() {
    // All buttons go off before anything else, so a challenge that left the list loses its button,
    // and without a producer the row is empty.
    for (CT type : {CT::MissleChallenge, CT::BombChallenge, CT::DiscoBallChallenge, CT::ThreeStarChallenge,
                    CT::VictoryChallenge})
        if (ChallengeButton* button = ButtonOf(type)) button->gameObject().SetActive(false);
    ChallengeProducer* producer = ChallengeProducer::Instance();
    if (!producer) return;
    // One reading of the clock judges the whole list by the same moment.
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    for (const ChallengeProducer::Challenge& c : producer->ActiveChallenges) {
        if (!c->IsStarted(now)) continue;
        if (ChallengeButton* button = ButtonOf(c->Type)) {
            button->gameObject().SetActive(true);
            button->SetInfo(c);
        }
    }
}

}  // namespace Quorvel
