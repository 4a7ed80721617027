#pragma once
// Timed challenges: make a number of rockets, bombs or disco balls, win levels with three stars,
// or win levels, within a window that opens 8 h after the challenge is made and closes 20 h after.
// A persistent single object: at its wake it drops the challenges that ended incomplete and makes
// at most one new one; the match reports what it counted after each level; collecting pays the
// prize. The list lives in the save store as "ActiveChallenges".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/shell/ResourceType.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class ChallengeProducer : public SingletonBehavior<ChallengeProducer> {
public:
    enum class ChallengeType : int32_t {
        None = 0,
        MissleChallenge = 1,
        BombChallenge = 2,
        DiscoBallChallenge = 3,
        ThreeStarChallenge = 4,
        VictoryChallenge = 5,
    };

    struct ChallengeInfo {
        std::string Name;
        ChallengeType Type = ChallengeType::None;
        int64_t StartTime = 0;
        int64_t EndTime = 0;
        int32_t RequiredValue = 0;
        int32_t Value = 0;
        bool SeenAfterEnd = false;
        ResourceType PrizeType = ResourceType::Coin;
        int32_t PrizeValue = 0;

        bool IsStarted(int64_t now) const { return StartTime < now; }
        bool IsRunning(int64_t now) const { return now < EndTime; }
        bool IsComplete() const { return Value >= RequiredValue; }
    };
    // Records are shared so a button or dialog holds the very record it shows: collecting finds it
    // by identity, and one that has left the list pays nothing.
    using Challenge = std::shared_ptr<ChallengeInfo>;

    std::vector<Challenge> ActiveChallenges;
    engine::Event<> OnChallengsChanges;

    // The stored list; stores an empty one when there is none. Records that do not read as a
    // challenge are dropped with an error; an unreadable list reads as empty.
    std::vector<Challenge> GetChallenges();

    // Reports of the match after a level.
    void MissleCreated(int count) { PieceCreated(ChallengeType::MissleChallenge, count); }
    void BombCreated(int count) { PieceCreated(ChallengeType::BombChallenge, count); }
    void DiscoBallCreated(int count) { PieceCreated(ChallengeType::DiscoBallChallenge, count); }
    void StarCollected(int count);

    // Pays and removes that very record; a record no longer listed pays nothing.
    void GetChallengeReward(const Challenge& challengeInfo);

    void Awake() override;
    void OnDestroy() override;

private:
    void PieceCreated(ChallengeType type, int count);
    // Adds count (capped at the target) to the first started challenge of the type; false when
    // there is none.
    bool AddTo(ChallengeType type, int count);
    void StoreList();
    void TryCreate(std::vector<Challenge>& list, int family, int32_t level);
    void InstallMatchHooks();

    bool isDuplicate_ = false;
};

}  // namespace Quorvel
