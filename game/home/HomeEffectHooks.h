#pragma once
// The home screen's fly-in effects, reached by the meta-game pieces (challenges, chests) that pay
// rewards. The home controller installs the hook while it is registered; while it is empty or
// gives null, only the effect is skipped: the grant itself is always made.
#include <functional>

namespace Quorvel {

class EarnEffect;

struct HomeEffectHooks {
    // GameManager.CoinEarnEffect.
    static inline std::function<EarnEffect*()> CoinEarnEffect;

    static EarnEffect* Coins() { return CoinEarnEffect ? CoinEarnEffect() : nullptr; }
};

}  // namespace Quorvel
