/*
 * Schedules, cancels and clears reminders through one replaceable backend shared by the whole
 * process. The static service turns a delay into a wall-clock time, picks an id when none is given
 * and forwards the rest. Both backends hold pending reminders in a map by id and share the helpers
 * for replacing channels and dropping due entries. The recording one also logs each request for
 * tests, while the desktop one loads its file at construction and rewrites it whole after changes.
 * A reminder stays pending after its time has passed, until it is cleared, cancelled or replaced.
 */
#include "engine/platform/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// Null until Backend is first called or SetBackend installs one. No lock guards it, so callers
// must not use the service from several threads at once.
std::unique_ptr<NotificationBackend> g_backend;

// The map iterates in key order, so the copies come out by ascending id.
std::vector<ScheduledNotification> Values(const std::map<int, ScheduledNotification>& byId) {
    std::vector<ScheduledNotification> out;
    out.reserve(byId.size());
    for (const auto& [id, n] : byId) out.push_back(n);
    return out;
}

// Replaces in place, so a channel registered again keeps its position and the list holds one entry
// for its id.
void Upsert(std::vector<NotificationChannel>& channels, const NotificationChannel& channel) {
    auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it == channels.end()) channels.push_back(channel);
    else *it = channel;
}

// The bound is inclusive: at nowMs 5000 an entry due at 5000 goes and one due at 5001 stays.
void DropShown(std::map<int, ScheduledNotification>& byId, int64_t nowMs) {
    std::erase_if(byId, [nowMs](const auto& entry) { return entry.second.fireAtMs <= nowMs; });
}

// Writes a temporary file beside the target and renames it over the target. Being in the same
// folder keeps both on one file system, which an atomic rename needs.
bool WriteWhole(const std::filesystem::path& target, const std::string& text, std::string& error) {
    std::error_code ec;
    // The error code is not checked here, because a folder that could not be made shows up as a
    // failed open below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = target.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    // One write may take only part of the text, so the loop goes on from the bytes done. An
    // interrupted call is retried, and any other result of zero or less ends it as a failure.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename. Otherwise a power cut could leave the new
    // name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Close stands first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    // The rename is tried only when all steps before it worked, so a failure leaves the old target
    // in place.
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string Describe(const ScheduledNotification& n) {
    return "#" + std::to_string(n.id) + " on \"" + n.channel + "\" at " + std::to_string(n.fireAtMs) + ": \"" +
           n.title + "\" / \"" + n.text + "\"";
}

}  // namespace

// ---- recording ----

void RecordingNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    calls_.push_back({Call::Kind::RegisterChannel, {}, channel});
    Upsert(channels_, channel);
}

void RecordingNotificationBackend::Schedule(const ScheduledNotification& notification) {
    calls_.push_back({Call::Kind::Schedule, notification, {}});
    pending_[notification.id] = notification;
}

// Recorded even when no such id is pending, so a test sees each request and not just those that
// changed something. Only the id of the recorded notification is set.
void RecordingNotificationBackend::Cancel(int id) {
    ScheduledNotification which;
    which.id = id;
    calls_.push_back({Call::Kind::Cancel, which, {}});
    pending_.erase(id);
}

void RecordingNotificationBackend::CancelAll() {
    calls_.push_back({Call::Kind::CancelAll, {}, {}});
    pending_.clear();
}

// The call is recorded without nowMs, so a test can check the time's effect only through Pending.
void RecordingNotificationBackend::ClearShown(int64_t nowMs) {
    calls_.push_back({Call::Kind::ClearShown, {}, {}});
    DropShown(pending_, nowMs);
}

std::vector<ScheduledNotification> RecordingNotificationBackend::Pending() const { return Values(pending_); }

// ---- desktop ----

DesktopNotificationBackend::DesktopNotificationBackend(std::filesystem::path file) : file_(std::move(file)) {
    // With an empty path there is nothing to read, and Save returns early for the same reason.
    if (!file_.empty()) Load();
}

void DesktopNotificationBackend::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    std::optional<codec::Json> json = codec::ParseJson(ss.str(), &error);
    // Text that does not parse and valid JSON without a "scheduled" array both count as damaged.
    const codec::Json* list = json ? codec::ReadArray(*json, "scheduled") : nullptr;
    if (!list) {
        // Keep the damaged file for a look instead of overwriting it with the next change.
        std::filesystem::path aside = file_;
        // The name is fixed, so a later damaged file replaces the copy kept from an earlier one.
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        Log::Error("[Notifications] " + file_.string() + " is not a notification list; moved to " + aside.string() +
                   ", starting with none");
        return;
    }
    for (const codec::Json& entry : *list) {
        ScheduledNotification n;
        std::optional<int32_t> id = codec::ReadInt32(entry, "id");
        std::optional<int64_t> at = codec::ReadInt64(entry, "fireAtMs");
        // Id and time are required, as the map key and the due time. One bad entry is skipped and
        // the rest still load, while a missing channel, title or text just becomes empty.
        if (!id || !at) {
            Log::Error("[Notifications] a scheduled entry without id or time in " + file_.string() + " is dropped");
            continue;
        }
        n.id = *id;
        n.fireAtMs = *at;
        n.channel = codec::ReadString(entry, "channel").value_or("");
        n.title = codec::ReadString(entry, "title").value_or("");
        n.text = codec::ReadString(entry, "text").value_or("");
        // If an id appears twice in the file, the later entry wins.
        pending_[n.id] = std::move(n);
    }
    // Channels are optional: a file without them still loads its reminders.
    if (const codec::Json* channels = codec::ReadArray(*json, "channels")) {
        for (const codec::Json& entry : *channels) {
            NotificationChannel c;
            c.id = codec::ReadString(entry, "id").value_or("");
            // Upsert matches channels by id, so one without an id could not be told apart and is
            // left out.
            if (c.id.empty()) continue;
            c.name = codec::ReadString(entry, "name").value_or("");
            c.description = codec::ReadString(entry, "description").value_or("");
            c.importance = codec::ReadInt32(entry, "importance").value_or(NotificationChannel::kDefaultImportance);
            channels_.push_back(std::move(c));
        }
    }
}

void DesktopNotificationBackend::Save() {
    if (file_.empty()) return;
    // The ordered type keeps keys in the order they are added, so the file has the same layout on
    // each save.
    codec::OrderedJson root = codec::OrderedJson::object();
    root["channels"] = codec::OrderedJson::array();
    for (const NotificationChannel& c : channels_)
        root["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    root["scheduled"] = codec::OrderedJson::array();
    for (const auto& [id, n] : pending_)
        root["scheduled"].push_back(
            {{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"text", n.text}, {"fireAtMs", n.fireAtMs}});
    std::string error;
    // The replace handler swaps invalid UTF-8 for a substitute character. The default handler
    // would throw, and one bad title would then stop the whole set from being saved.
    if (!WriteWhole(file_, root.dump(2, ' ', false, codec::OrderedJson::error_handler_t::replace) + "\n", error))
        Log::Error("[Notifications] " + error);
}

void DesktopNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    Upsert(channels_, channel);
    Log::Info("[Notifications] channel \"" + channel.id + "\" (" + channel.name + ": " + channel.description + ")");
    Save();
}

void DesktopNotificationBackend::Schedule(const ScheduledNotification& notification) {
    pending_[notification.id] = notification;
    Log::Info("[Notifications] scheduled " + Describe(notification));
    Save();
}

void DesktopNotificationBackend::Cancel(int id) {
    const bool had = pending_.erase(id) > 0;
    Log::Info("[Notifications] cancelled #" + std::to_string(id) + (had ? "" : " (none was scheduled)"));
    // An unknown id changes nothing, so the file is not rewritten.
    if (had) Save();
}

void DesktopNotificationBackend::CancelAll() {
    // Logged before the clear, while the count is still known. Channels are kept, since only
    // reminders are withdrawn.
    Log::Info("[Notifications] cancelled all (" + std::to_string(pending_.size()) + ")");
    pending_.clear();
    Save();
}

void DesktopNotificationBackend::ClearShown(int64_t nowMs) {
    const size_t before = pending_.size();
    DropShown(pending_, nowMs);
    const size_t cleared = before - pending_.size();
    Log::Info("[Notifications] cleared shown (" + std::to_string(cleared) + ")");
    if (cleared > 0) Save();
}

std::vector<ScheduledNotification> DesktopNotificationBackend::Pending() const { return Values(pending_); }

// ---- the service ----

void LocalNotifications::SetBackend(std::unique_ptr<NotificationBackend> backend) { g_backend = std::move(backend); }

// The default made here has no file, so reminders outlast the process only if SetBackend has
// installed a backend with a path. The reference is valid until the next SetBackend.
NotificationBackend& LocalNotifications::Backend() {
    if (!g_backend) g_backend = std::make_unique<DesktopNotificationBackend>();
    return *g_backend;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) { Backend().RegisterChannel(channel); }

int LocalNotifications::Schedule(const std::string& channel, const std::string& title, const std::string& text,
                                 int64_t delaySeconds) {
    // Pending ids 2 and 5 give 6, and an empty set gives 1. An id can come back: once 5 is
    // cancelled the next one is 3, so callers should not keep ids of reminders that are gone.
    int id = 1;
    for (const ScheduledNotification& n : Backend().Pending()) id = std::max(id, n.id + 1);
    Schedule(id, channel, title, text, delaySeconds);
    return id;
}

void LocalNotifications::Schedule(int id, const std::string& channel, const std::string& title,
                                  const std::string& text, int64_t delaySeconds) {
    // Seconds become milliseconds: at 1000000 a delay of 90 is due at 1090000. A delay of zero or
    // less is due at once, and the next ClearShown removes it.
    Backend().Schedule({id, channel, title, text, WallClock::NowMs() + delaySeconds * 1000});
}

void LocalNotifications::Cancel(int id) { Backend().Cancel(id); }
void LocalNotifications::CancelAll() { Backend().CancelAll(); }
// Reads the same clock as Schedule, so the due times and the current time are comparable.
void LocalNotifications::ClearShown() { Backend().ClearShown(WallClock::NowMs()); }

}  // namespace engine
