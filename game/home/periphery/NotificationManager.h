#pragma once
// Local reminders of the game: a persistent single object over the platform's local
// notifications, all on the one channel "public". It clears the reminders already shown when it
// starts; the home controller schedules them again a second after each home screen start.
#include <cstdint>
#include <string>

#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class NotificationManager : public SingletonBehavior<NotificationManager> {
public:
    static constexpr const char* kChannelId = "public";
    static constexpr const char* kChannelName = "public";
    static constexpr const char* kChannelDescription = "public notifications";

    // Fires `seconds` after the device's current time.
    void ScheduleNotification(const std::string& title, const std::string& text, int64_t seconds);
    void ScheduleNotification(int id, const std::string& title, const std::string& text, int64_t seconds);
    void CancelNotification(int id);
    // Every scheduled and shown reminder of the game.
    void CancelAllNotifications();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Quorvel
