#pragma once
// Calls from the home into what is built beside it: the shop panel, the shop manager and the
// notifications. The owners install the hooks; while a hook is empty the home goes on as when
// that object is absent.
#include <functional>

namespace Quorvel {

struct HomeShopHooks {
    // ShopWindow: hides the shop panel when it is shown; true when it was shown.
    static inline std::function<bool()> HideShopPanelIfShown;
    // ShopManager.WaitForSdkReadyAndNotify, started as the shop manager's own step routine.
    static inline std::function<void()> WaitForSdkReadyAndNotify;
    // NotificationManager.CancelAllNotifications: withdraws every local notification.
    static inline std::function<void()> CancelAllNotifications;
    // The notification refresh: returns at once; its task cancels and schedules them again a
    // second later.
    static inline std::function<void()> RefreshNotifications;
};

}  // namespace Quorvel
