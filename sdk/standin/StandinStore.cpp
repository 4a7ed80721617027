/*
 * Reads, replaces and appends to files under one data folder. Each file operation takes the same
 * lock, and the JSON methods go through the text ones, so parsing and dumping happen outside it.
 * The lock covers single calls only: a caller that reads, changes and writes back is not protected
 * from another writer in between.
 */
#include "sdk/standin/StandinStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace YaravoSDK::Standin {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Writes all of text to fd; false on any short write.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        // A signal can interrupt write before any byte is taken; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take only part of the text, so the loop goes on with the rest.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool StandinStore::IsValidUserId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::optional<std::string> StandinStore::ReadText(const fs::path& relative) const {
    std::lock_guard g(lock_);
    std::ifstream in(dir_ / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ReadText takes the lock, which is not recursive, so this method must not hold it. A missing file
// returns nothing and leaves error untouched; only a parse failure sets it.
std::optional<nlohmann::ordered_json> StandinStore::ReadJson(const fs::path& relative, std::string* error) const {
    auto text = ReadText(relative);
    if (!text) return std::nullopt;
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Fail(error, (dir_ / relative).string() + " is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

bool StandinStore::WriteText(const fs::path& relative, std::string_view text, std::string* error) const {
    std::lock_guard g(lock_);
    const fs::path target = dir_ / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Fail(error, "cannot create " + target.parent_path().string() + ": " + ec.message());
    // The temporary file sits beside its target because rename cannot cross file systems. Process
    // 412 making its third write to cloud.json uses cloud.json.tmp.412.3.
    const fs::path temp = target.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++writes_);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot write " + temp.string() + ": " + std::strerror(errno));
    // The data is flushed to disk before the rename, so the new name does not point at content
    // still waiting to be written.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        // The reason is read before unlink, which may change errno.
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + target.string() + ": " + why);
    }
    return true;
}

bool StandinStore::WriteJson(const fs::path& relative, const nlohmann::ordered_json& value, std::string* error) const {
    // Invalid UTF-8 is written as replacement characters; the default handler would throw.
    return WriteText(relative, value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace), error);
}

bool StandinStore::AppendLine(const fs::path& relative, std::string_view line, std::string* error) const {
    std::lock_guard g(lock_);
    const fs::path target = dir_ / relative;
    std::error_code ec;
    // The result in ec is not checked here: if the folder is missing, open fails and reports it.
    fs::create_directories(target.parent_path(), ec);
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot append to " + target.string() + ": " + std::strerror(errno));
    // Text and line break go out from one buffer, so a line is normally a single append.
    std::string withBreak(line);
    withBreak += '\n';
    bool ok = WriteAll(fd, withBreak);
    ok = ::close(fd) == 0 && ok;
    return ok || Fail(error, "cannot append to " + target.string());
}

}  // namespace YaravoSDK::Standin
