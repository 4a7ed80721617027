#pragma once
// Calls from the reminders, the settings and the redeem-code dialog into what is built beside them:
// the weekly pass record, the shop catalogue, the busy overlay and the SDK host's redeem-code
// controller and sign-out flow. The owners install the entries; while an entry is empty the caller
// goes on as when that object is absent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Quorvel {

struct PeripheryHooks {
    // ---- reminder sources ----
    // MembershipPassWindow.GetMembershipPass(false).ResetTime: the running season's end, game-clock ms.
    static inline std::function<int64_t()> MembershipPassResetTime;
    // The end texts ("e") of the shop catalogue's "SpecialOffers", in order, one per entry that has
    // item details (an empty text for an offer without an end).
    static inline std::function<std::vector<std::string>()> SpecialOfferEndTexts;

    // ---- busy overlay ----
    static inline std::function<void(const std::string& message)> ShowBusyOverlay;
    static inline std::function<void()> HideBusyOverlay;

    // ---- the SDK host (DrembleSdkBootstrap.Instance) ----
    static inline std::function<bool()> SdkHostExists;

    // ---- its redeem-code controller (DrembleSdkBootstrap.GiftCode) ----
    static inline std::function<bool()> GiftCodeExists;
    static inline std::function<bool()> GiftCodeIsRedeeming;
    static inline std::function<void(const std::string& code)> GiftCodeRedeem;
    // Connects a handler to the controller's OnRedeemFinished (ok, message).
    static inline std::function<engine::Connection(std::function<void(bool ok, const std::string& message)>)>
        GiftCodeOnRedeemFinished;
    static inline std::function<void()> GiftCodeOpen;

    // ---- the SDK host's sign-out flow (DrembleSdkBootstrap.LogoutFlow) ----
    // RequestLogout: false when a sign-out already runs.
    static inline std::function<bool()> RequestLogout;

    static void ResetAll() {
        MembershipPassResetTime = nullptr;
        SpecialOfferEndTexts = nullptr;
        ShowBusyOverlay = nullptr;
        HideBusyOverlay = nullptr;
        SdkHostExists = nullptr;
        GiftCodeExists = nullptr;
        GiftCodeIsRedeeming = nullptr;
        GiftCodeRedeem = nullptr;
        GiftCodeOnRedeemFinished = nullptr;
        GiftCodeOpen = nullptr;
        RequestLogout = nullptr;
    }
};

}  // namespace Quorvel
