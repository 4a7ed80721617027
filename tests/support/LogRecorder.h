/*
 * Swaps spdlog's default logger for one that writes to an in-memory ring, and puts the old logger
 * and the logging switch back on destruction. The counting methods read that ring. Because the
 * swap is process-wide, nested recorders must be destroyed in reverse order.
 */
#pragma once
// Records engine log lines while alive (the test main switches logging off), so a test can count
// the errors, warnings and information lines a piece of code wrote.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::testing {

class LogRecorder {
public:
    // When capacity lines are held, each new one pushes out the oldest, so counts cover at most
    // the latest 4096 by default.
    explicit LogRecorder(size_t capacity = 4096)
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(capacity)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("test", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
        // Read before logging is switched on, or the destructor would restore the wrong state.
        wasEnabled_ = engine::Log::enabled();
        engine::Log::SetEnabled(true);
    }
    ~LogRecorder() {
        engine::Log::SetEnabled(wasEnabled_);
        spdlog::set_default_logger(previous_);
    }
    // A copy would restore the logger a second time, possibly while another recorder is active.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The level must match exactly, and the default empty fragment is found in every line.
    int Count(spdlog::level::level_enum level, std::string_view fragment = "") const {
        int n = 0;
        for (auto& m : sink_->last_raw())
            if (m.level == level && std::string_view(m.payload.data(), m.payload.size()).find(fragment) != std::string_view::npos)
                ++n;
        return n;
    }
    // Every recorded line, oldest first.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // The payload is a view with a length and need not end in a null, so the size is passed
        // too.
        for (auto& m : sink_->last_raw()) out.emplace_back(m.payload.data(), m.payload.size());
        return out;
    }
    int Errors(std::string_view fragment = "") const { return Count(spdlog::level::err, fragment); }
    int Warnings(std::string_view fragment = "") const { return Count(spdlog::level::warn, fragment); }
    int Infos(std::string_view fragment = "") const { return Count(spdlog::level::info, fragment); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
    bool wasEnabled_ = false;
};

}  // namespace engine::testing
