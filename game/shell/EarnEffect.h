#pragma once
// The reward fly effect: a burst of small reward sprites scatters around the world origin, then
// each flies into a resource counter, which steps up by the sprite's worth as it lands and counts
// to the true amount once the last one is in. Overlapping calls keep the counter frozen until the
// last sprite of all of them has landed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Task.h"
#include "game/shell/ResourceValueDisplayer.h"

namespace Quorvel {

class EarnEffect : public engine::Component {
public:
    static constexpr double kSpawnWindowMs = 200;  // every sprite of a burst is made within it
    static constexpr float kFlightSeconds = 1;      // each of the two legs

    engine::Ref<ResourceValueDisplayer> valueDisplayer;
    std::string earnEffectObjectPrefab;  // an EarnEffectObject template
    int ValuePerEarn = 5;
    int MaxEarnCount = 20;
    bool isDestroyed = false;  // set once the effect is destroyed
    int SpawnedCount = 0;  // sprites of every running Earn still in the air (or not yet made)

    struct Split {
        int sprites;
        int worth;
    };
    // How an amount is shown: up to ValuePerEarn one sprite per unit, else ValuePerEarn a sprite,
    // capped at MaxEarnCount sprites that then share the amount.
    Split SplitOf(int count) const;

    // Freezes the counter at what it shows, so a wallet change made next counts up as sprites land.
    void LockValue();
    // Starts the effect for `count` after `delay` seconds of game time and returns at once. A count
    // of 0 or less does nothing (no sound, no freeze: no sprite would ever land to release it).
    void Earn(int count, float delay);

    void OnDestroy() override { isDestroyed = true; }

private:
    engine::Task<> Run(Split split, int64_t delayMs);
    void Launch(const Split& split, int spriteCount);
    void Land(int worth);
};

}  // namespace Quorvel
