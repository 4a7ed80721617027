/*
 * Keeps the registered thread's id in one atomic, where a default id means none yet.
 */
#include "engine/platform/MainThread.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::thread::id> g_mainThread{};
}

bool MainThread::Register() {
    std::thread::id none{};
    const std::thread::id self = std::this_thread::get_id();
    // A failed exchange loads the recorded id into none, so a repeat call from the same thread
    // still returns true.
    return g_mainThread.compare_exchange_strong(none, self) || none == self;
}

bool MainThread::IsRegistered() { return g_mainThread.load() != std::thread::id{}; }
std::thread::id MainThread::Id() { return g_mainThread.load(); }
bool MainThread::IsCurrent() { return g_mainThread.load() == std::this_thread::get_id(); }

}  // namespace engine
