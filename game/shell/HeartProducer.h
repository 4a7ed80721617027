#pragma once
// Regenerates hearts: one per Game_Config.HeartProducerGenerateDuration up to
// Game_Config.HeartMaxCount, counted lazily from a stored period start whenever Refresh runs (no
// timer of its own), and grants unlimited hearts for a duration. A persistent single object; a
// second producer that wakes beside a live one removes itself and takes no part.
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/time/Routine.h"
#include "game/shell/ResourceType.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class HeartProducer : public SingletonBehavior<HeartProducer> {
public:
    static constexpr int64_t kDefaultInfiniteHeartDuration = 10'000;

    // The heart amount last seen through the wallet's change event.
    int32_t lastHeartValue = 0;
    // Raised when the hearts leave the full amount and a fresh period starts.
    engine::Event<> onChanged;

    // Adds the hearts earned since the stored period start; whole periods are consumed and the
    // remainder carries over to the next heart.
    void Refresh();
    // 0 while the hearts are at or above the maximum; otherwise the Unix ms of the next heart.
    int64_t GetNextGenerateTime();
    // Extends unlimited hearts by duration ms (from now when they have run out) and fills the
    // hearts to the maximum.
    void ActiveInfiniteHeart(int64_t duration);
    void ActiveInfiniteHeart() { ActiveInfiniteHeart(kDefaultInfiniteHeartDuration); }

    // Maintenance: take one heart; empty the save store.
    void DecreaseHeart();
    static void ClearPlayerPrefs();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AttachToWallet();
    void OnResourceChanged(ResourceType type, int32_t value);
    // The stored period start, read once and then cached; nullopt (with an error logged) when the
    // stored text is not a decimal integer. Callers check that a start is stored first.
    std::optional<int64_t> CalculateTime();
    void SetCalculateTime(int64_t ms);

    bool _HeartProducerCalculateTimeFetched = false;
    int64_t _HeartProducerCalculateTime = -1;
    bool isDuplicate_ = false;
};

}  // namespace Quorvel
