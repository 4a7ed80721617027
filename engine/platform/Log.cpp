/*
 * Passes each message to spdlog at the matching level while one atomic flag, on at start, allows
 * it.
 */
#include "engine/platform/Log.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
std::atomic<bool> g_enabled{true};
}

void Log::Info(std::string_view m) {
    // Passed as an argument, not as the format, so braces in the message print literally.
    if (g_enabled) spdlog::info("{}", m);
}
void Log::Warning(std::string_view m) {
    if (g_enabled) spdlog::warn("{}", m);
}
void Log::Error(std::string_view m) {
    if (g_enabled) spdlog::error("{}", m);
}
void Log::SetEnabled(bool e) { g_enabled = e; }
bool Log::enabled() { return g_enabled; }

}  // namespace engine
