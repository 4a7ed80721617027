#pragma once
// The home controller's reminder refresh: a second after the home screen starts, every reminder
// is withdrawn and scheduled again from the weekly pass's season end, the special offers' end
// times and the timed challenges. Reminders less than an hour away are not scheduled.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/time/Task.h"

namespace Quorvel {

struct NotificationRefresh {
    static constexpr double kStartDelayMs = 1000;
    static constexpr const char* kPassTitle = "Don't miss the opportunity!";
    static constexpr const char* kPassTwoDaysText =
        "There are two days left until the end of this special membership season. Play and get rewards";
    static constexpr const char* kPassOneDayText =
        "There is one day left until the end of this special membership season. Play and get rewards";
    static constexpr const char* kOfferTitle = "Don't miss the opportunity!";
    static constexpr const char* kOfferText = "The time of the special purchase offer is ending";
    static constexpr const char* kChallengeStartTitle = "You have a new challenge";
    static constexpr const char* kChallengeStartText = "Play and win";
    static constexpr const char* kChallengeEndTitle = "Challenge time is running out";
    static constexpr const char* kChallengeEndText = "Only one hour left until the end of the challenge";

    // Waits a second of game time, then Refresh(); ends quietly when the owner is gone by then.
    static engine::Task<> Run(engine::Owner owner);
    // Cancels every reminder and schedules them again, now. Nothing without a notification manager.
    static void Refresh();

    // "yyyy-MM-dd HH:mm:ss" read as device-local time, in game-clock ms; nullopt when the text has
    // another form or names no real date and time.
    static std::optional<int64_t> ParseOfferEnd(std::string_view text);
};

}  // namespace Quorvel
