/*
 * Puts the game's reminders on the platform's local notifications and offers them to the home
 * through two hooks. Awake registers the channel before installing the hooks, so a scheduling call
 * made through them finds it in place. The hooks look up the object they need at the time of the
 * call and do nothing if it is absent.
 */
#include "game/home/periphery/NotificationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/LocalNotifications.h"
#include "game/home/GameManager.h"
#include "game/home/HomeHooks.h"
#include "game/home/periphery/NotificationRefresh.h"

namespace Quorvel {

void NotificationManager::Awake() {
    // Only a root object is made persistent here; one with a parent depends on its parent's
    // lifetime.
    if (!gameObject().parent()) world().scenes().DontDestroyOnLoad(gameObject());
    InitSignleton(this);
    engine::LocalNotifications::RegisterChannel(
        {kChannelId, kChannelName, kChannelDescription, engine::NotificationChannel::kDefaultImportance});
    // Restarts and sign-out withdraw the reminders through the home's hook.
    HomeShopHooks::CancelAllNotifications = [] {
        if (NotificationManager* manager = Instance()) manager->CancelAllNotifications();
    };
    // Every home start schedules the reminders again, a second after it.
    HomeShopHooks::RefreshNotifications = [] {
        if (GameManager* home = GameManager::Instance()) (void)NotificationRefresh::Run(home);
    };
}

void NotificationManager::Start() { engine::LocalNotifications::ClearShown(); }

void NotificationManager::OnDestroy() {
    // An instance that is not the registered one leaves the hooks alone, as they still serve the
    // registered one.
    if (!IsRegisteredInstance()) return;
    HomeShopHooks::CancelAllNotifications = nullptr;
    HomeShopHooks::RefreshNotifications = nullptr;
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& text, int64_t seconds) {
    engine::LocalNotifications::Schedule(kChannelId, title, text, seconds);
}

void NotificationManager::ScheduleNotification(int id, const std::string& title, const std::string& text,
                                               int64_t seconds) {
    // The id given here is what CancelNotification takes later to withdraw this one reminder.
    engine::LocalNotifications::Schedule(id, kChannelId, title, text, seconds);
}

void NotificationManager::CancelNotification(int id) { engine::LocalNotifications::Cancel(id); }

void NotificationManager::CancelAllNotifications() { engine::LocalNotifications::CancelAll(); }

}  // namespace Quorvel
