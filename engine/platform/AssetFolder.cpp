/*
 * Finds the asset root, keeps it behind a mutex and reads whole files below it. Both public
 * readers check the path first and then share ReadFile, whose failures come back as text in the
 * result. The asynchronous reader runs ReadFile on a detached thread and polls a shared record
 * from the frame loop, so the frame is not blocked by the disk.
 */
#include "engine/platform/AssetFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/World.h"

namespace engine {

namespace {

std::mutex g_rootMutex;
std::filesystem::path g_root;  // empty until found or set

// An unreadable link gives an empty path, which makes FindRoot skip the folder beside the binary.
std::filesystem::path ExeDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// What a worker fills in and the polling task reads; shared so either may finish first.
struct PendingRead {
    // Set last by the worker with release order and read with acquire, so a reader that sees true
    // also sees the finished result.
    std::atomic<bool> done{false};
    AssetReadResult result;
};

std::string FormatMs(double ms) {
    std::ostringstream s;
    s << ms;
    return s.str();
}

}  // namespace

std::filesystem::path AssetFolder::FindRoot(const std::filesystem::path& exeDir, const char* envRoot) {
    std::error_code ec;
    if (!exeDir.empty() && std::filesystem::is_directory(exeDir / "assets", ec)) return exeDir / "assets";
    if (envRoot && *envRoot) return envRoot;
    return QUORVEL_SOURCE_ASSETS;
}

std::filesystem::path AssetFolder::Root() {
    // The lock covers the search as well as the copy, and the found root is kept, so a later
    // change of the environment has no effect until SetRoot is given an empty path.
    std::lock_guard lock(g_rootMutex);
    if (g_root.empty()) g_root = FindRoot(ExeDir(), std::getenv("QUORVEL_ASSETS"));
    return g_root;
}

void AssetFolder::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(root);
}

std::optional<std::string> AssetFolder::CheckPath(std::string_view relative) {
    const std::string shown = "\"" + std::string(relative) + "\"";
    if (relative.empty()) return "asset path is empty";
    if (relative.find('\0') != std::string_view::npos) return "asset path " + shown + " contains a NUL byte";
    if (relative.front() == '/') return "asset path " + shown + " must be relative to the asset folder";
    size_t start = 0;
    // Whole components are compared: "a/../b" is refused, while "a/..b" passes.
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        if (relative.substr(start, slash - start) == "..")
            return "asset path " + shown + " must not contain a \"..\" component";
        start = slash + 1;
    }
    return std::nullopt;
}

AssetReadResult AssetFolder::ReadFile(const std::filesystem::path& root, const std::string& relative) {
    AssetReadResult r;
    const std::filesystem::path file = root / relative;
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        r.error = "asset \"" + relative + "\" not found in " + root.string();
        return r;
    }
    // Tested before opening so that a folder gets its own message.
    if (std::filesystem::is_directory(status)) {
        r.error = "asset \"" + relative + "\" is a folder, not a file";
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.error = "cannot open asset \"" + relative + "\": " + std::strerror(errno);
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file stream and not text, because inserting an empty file sets the fail bit on
    // text; an empty asset is thus a success with empty text.
    if (in.bad()) {
        r.error = "cannot read asset \"" + relative + "\"";
        return r;
    }
    r.ok = true;
    r.text = std::move(text).str();
    return r;
}

AssetReadResult AssetFolder::ReadText(std::string_view relative) {
    if (auto bad = CheckPath(relative)) return {false, {}, *bad};
    return ReadFile(Root(), std::string(relative));
}

Task<AssetReadResult> AssetFolder::ReadTextAsync(std::string relative, double timeoutMs) {
    if (auto bad = CheckPath(relative)) co_return AssetReadResult{false, {}, *bad};
    auto pending = std::make_shared<PendingRead>();
    // The root is resolved here, on the calling thread, so a later SetRoot does not redirect this
    // read. The worker holds its own copies and a share of the record, so it can outlive the task.
    std::thread([pending, root = Root(), relative] {
        pending->result = ReadFile(root, relative);
        pending->done.store(true, std::memory_order_release);
    }).detach();

    Time& time = World::Current().time();
    const double start = time.time();
    // A finished read is noticed before the timeout is tested, so it wins even when it arrives
    // late. With timeoutMs 500 and a start at 10.0, an unfinished read is given up in the first
    // frame whose time is at least 10.5.
    while (!pending->done.load(std::memory_order_acquire)) {
        if (timeoutMs > 0 && (time.time() - start) * 1000.0 >= timeoutMs)
            co_return AssetReadResult{false, {}, "reading asset \"" + relative + "\" timed out after " +
                                                     FormatMs(timeoutMs) + " ms"};
        co_await NextFrame{};
    }
    co_return std::move(pending->result);
}

}  // namespace engine
