/*
 * Works out what a player pays with a membership pass. The short form of Of fetches the pass
 * record and the current time and hands them to the long form, which depends on its arguments
 * alone: it asks ActivePass which pass counts, picks that pass's percentage for the family and
 * lets PassPriceOf do the arithmetic.
 */
#include "game/match/dialogs/PassDiscount.h"

#include <cmath>

#include "game/shell/SharedFunc.h"

namespace Quorvel {

PassDiscount::Pass PassDiscount::ActivePass(const std::optional<MembershipPassDiscounts>& record, int64_t nowMs) {
    if (!record) return Pass::None;
    // The end time is inclusive: a pass whose end equals nowMs still counts.
    if (record->SpecialActiveUntil >= nowMs) return Pass::Special;
    if (record->GoldenActiveUntil >= nowMs) return Pass::Golden;
    return Pass::None;
}

int PassDiscount::PassPriceOf(int price, float percent) {
    // The fraction is dropped in the player's favour: 25 percent off 50 gives 75 x 50 / 100 =
    // 37.5, so 37 is paid.
    return static_cast<int>(std::trunc((100.0f - percent) * static_cast<float>(price) / 100.0f));
}

PassDiscount::Price PassDiscount::Of(int price, Family family) {
    std::optional<MembershipPassDiscounts> record;
    // With no hook set the record stays empty, which leads to the full price.
    if (MatchHooks::GetMembershipPass) record = MatchHooks::GetMembershipPass();
    return Of(price, family, record, SharedFunc::GetCurrentUnixTimestampMillis());
}

PassDiscount::Price PassDiscount::Of(int price, Family family, const std::optional<MembershipPassDiscounts>& record,
                                     int64_t nowMs) {
    Price result{price, false, price, ActivePass(record, nowMs)};
    // A pass other than None means that the record holds a value; the dereferences below depend on
    // this return.
    if (result.pass == Pass::None) return result;
    const bool special = result.pass == Pass::Special;
    float percent = 0;
    switch (family) {
        case Family::Help:
            percent = special ? record->SpecialPassDiscountPercent_Help : record->GoldenPassDiscountPercent_Help;
            break;
        case Family::Booster:
            percent = special ? record->SpecialPassDiscountPercent_Booster : record->GoldenPassDiscountPercent_Booster;
            break;
        case Family::ExtraMove:
            percent = special ? record->SpecialPassDiscountPercent_ExtraMove : record->GoldenPassDiscountPercent_ExtraMove;
            break;
    }
    // Set for an active pass whatever its percentage, so at 0 percent the discount is flagged
    // although both prices are equal.
    result.discount = true;
    result.passPrice = PassPriceOf(price, percent);
    return result;
}

}  // namespace Quorvel
