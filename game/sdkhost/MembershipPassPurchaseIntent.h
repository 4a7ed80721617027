#pragma once
// Remembers, across the trip through the SDK and across a restart, that the purchase under way is
// a paid pass track, so that delivery grants the pass for the product that comes back. Kept in
// the engine's preference store (not the game's save store) under "PendingMembershipPassPurchase".
#include <string>
#include <string_view>

namespace Quorvel {

enum class MembershipPassKind { None = 0, Golden = 1, Special = 2 };

class MembershipPassPurchaseIntent {
public:
    static constexpr const char* Key = "PendingMembershipPassPurchase";

    // The pass's store product id; empty for None.
    static std::string GetProductId(MembershipPassKind kind);
    // 1001 (golden), 1002 (special), 0 otherwise.
    static int GetRewardItemId(MembershipPassKind kind);
    // None clears; otherwise stores the kind and flushes to the device.
    static void Set(MembershipPassKind kind);
    static void Clear();
    // None unless the entry holds 1 or 2.
    static MembershipPassKind Peek();
    // The pending kind when productId is its store product id (exact match), else None.
    static MembershipPassKind Resolve(std::string_view productId);
};

}  // namespace Quorvel
