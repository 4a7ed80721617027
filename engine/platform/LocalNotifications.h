#pragma once
// Local notifications: reminders the device shows at a later time, even when the game is not
// running. The game schedules them on a channel with a title, a text and a delay in seconds, and
// cancels them by id or all at once.
//
// A phone would hand them to the system. The desktop has no such service, so the default backend
// records them: every change is a log line, and the scheduled set is kept in a file (written whole
// and renamed into place, so a kill mid-write leaves the old set or the new one, never a torn file)
// that the next run reads back, as a phone keeps its reminders across launches. Tests install the
// recording backend and read what was asked of it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    static constexpr int kDefaultImportance = 3;
    std::string id;
    std::string name;
    std::string description;
    int importance = kDefaultImportance;

    bool operator==(const NotificationChannel&) const = default;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    int64_t fireAtMs = 0;  // wall clock, UTC Unix milliseconds

    bool operator==(const ScheduledNotification&) const = default;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Replaces a scheduled notification with the same id.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    // Withdraws every scheduled notification and every shown one.
    virtual void CancelAll() = 0;
    // Removes the notifications already shown (those due at or before nowMs).
    virtual void ClearShown(int64_t nowMs) = 0;
    // Scheduled and shown notifications, by id.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
};

// Remembers every request, in order, and keeps the scheduled set in memory.
class RecordingNotificationBackend : public NotificationBackend {
public:
    struct Call {
        enum class Kind { RegisterChannel, Schedule, Cancel, CancelAll, ClearShown };
        Kind kind;
        ScheduledNotification notification;  // Schedule: what; Cancel: its id
        NotificationChannel channel;         // RegisterChannel
    };

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    void ClearShown(int64_t nowMs) override;
    std::vector<ScheduledNotification> Pending() const override;

    const std::vector<Call>& calls() const { return calls_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::vector<NotificationChannel> channels_;
    std::map<int, ScheduledNotification> pending_;
};

// The desktop's stand-in for the system service: log lines and a file of the scheduled set.
// An empty path keeps the set in memory only.
class DesktopNotificationBackend : public NotificationBackend {
public:
    static constexpr const char* kFileName = "notifications.json";

    explicit DesktopNotificationBackend(std::filesystem::path file = {});

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    void ClearShown(int64_t nowMs) override;
    std::vector<ScheduledNotification> Pending() const override;

    const std::filesystem::path& file() const { return file_; }

private:
    // A missing file is an empty set; a damaged one is moved aside (kept for a look) and the set
    // starts empty.
    void Load();
    // Writes the whole set; a failure is logged and the set stays in memory for the next write.
    void Save();

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::map<int, ScheduledNotification> pending_;
};

// The process-wide service the game calls.
class LocalNotifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    // Schedules delaySeconds after the wall clock's now with a fresh id (one above the highest
    // pending id), which it returns.
    static int Schedule(const std::string& channel, const std::string& title, const std::string& text,
                        int64_t delaySeconds);
    static void Schedule(int id, const std::string& channel, const std::string& title, const std::string& text,
                         int64_t delaySeconds);
    static void Cancel(int id);
    static void CancelAll();
    static void ClearShown();

    // Null puts the default back (the desktop backend without a file).
    static void SetBackend(std::unique_ptr<NotificationBackend> backend);
    static NotificationBackend& Backend();
};

}  // namespace engine
