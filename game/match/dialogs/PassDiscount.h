#pragma once
// Prices with the weekly pass: an active special pass gives its discount, else an active golden
// pass gives its own, else the full price is paid. The pass price is (100 - percent) x price / 100
// in single precision, truncated toward zero.
#include <cstdint>
#include <optional>

#include "game/match/MatchHooks.h"

namespace Quorvel {

class PassDiscount {
public:
    enum class Pass { None, Golden, Special };
    // Which percentage of the pass record applies: tools, pre-level boosters or extra moves.
    enum class Family { Help, Booster, ExtraMove };

    struct Price {
        int price = 0;      // the full price
        bool discount = false;
        int passPrice = 0;  // what the player pays; the full price without a pass
        Pass pass = Pass::None;
    };

    // The pass that gives the discount at `nowMs`; the special pass wins when both are active.
    static Pass ActivePass(const std::optional<MembershipPassDiscounts>& record, int64_t nowMs);
    static int PassPriceOf(int price, float percent);
    // The price with the pass record the hook reads, at the game clock.
    static Price Of(int price, Family family);
    static Price Of(int price, Family family, const std::optional<MembershipPassDiscounts>& record, int64_t nowMs);
};

}  // namespace Quorvel
