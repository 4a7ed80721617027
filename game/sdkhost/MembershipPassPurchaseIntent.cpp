/*
 * Remembers in the preference store which pass kind a purchase was started for, so that a product
 * id arriving later can be tied to it. Set writes the kind, Peek reads it back and Resolve
 * compares it with the product id. Reading never removes the entry; it stays until Clear or
 * another Set.
 */
#include "game/sdkhost/MembershipPassPurchaseIntent.h"

#include "engine/platform/PreferenceStore.h"
#include "game/sdkhost/DrembleRewardId.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

std::string MembershipPassPurchaseIntent::GetProductId(MembershipPassKind kind) {
    switch (kind) {
        case MembershipPassKind::Golden: return Game_Config::GoldenMembershipPassProductId;
        case MembershipPassKind::Special: return Game_Config::SpecialMembershipPassProductId;
        default: return {};
    }
}

int MembershipPassPurchaseIntent::GetRewardItemId(MembershipPassKind kind) {
    switch (kind) {
        case MembershipPassKind::Golden: return DrembleRewardId::GoldenMembership;
        case MembershipPassKind::Special: return DrembleRewardId::SpecialMembership;
        default: return 0;
    }
}

// Flushed at once so that the pending kind does not depend on a later save.
void MembershipPassPurchaseIntent::Set(MembershipPassKind kind) {
    if (kind == MembershipPassKind::None) {
        Clear();
        return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetInt(Key, static_cast<int>(kind));
    store.Flush();
}

void MembershipPassPurchaseIntent::Clear() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(Key)) return;
    store.DeleteKey(Key);
    store.Flush();
}

// Set stores the enum's number, so the enum's values and the cases 1 and 2 must change together.
MembershipPassKind MembershipPassPurchaseIntent::Peek() {
    // A value of another type reads as the fallback, so it counts as nothing pending.
    switch (engine::PreferenceStore::Current().GetInt(Key, 0)) {
        case 1: return MembershipPassKind::Golden;
        case 2: return MembershipPassKind::Special;
        default: return MembershipPassKind::None;
    }
}

// With Golden pending, the Special product id gives None and leaves the entry in place. The check
// for an empty id keeps it from matching a kind whose configured id is empty.
MembershipPassKind MembershipPassPurchaseIntent::Resolve(std::string_view productId) {
    const MembershipPassKind kind = Peek();
    if (kind == MembershipPassKind::None || productId.empty()) return MembershipPassKind::None;
    return GetProductId(kind) == productId ? kind : MembershipPassKind::None;
}

}  // namespace Quorvel
