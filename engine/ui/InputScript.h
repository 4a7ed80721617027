#pragma once
// Recorded pointer input as plain text, one event a line, for headless runs and replays:
//
//   # comment            blank lines are fine too
//   12 down 540 1500     FRAME down|up|move X Y   (UI reference units: 0..1080 across, 0..1920 down)
//   14 up 540 1500
//   30 back              FRAME back
//
// Frames are counted from the first frame of the run and never go backwards.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct InputScriptEvent {
    int64_t frame;
    enum class Kind { Down, Up, Move, Back } kind;
    float x = 0, y = 0;
};

// nullopt on the first malformed line, with error naming the line and what is wrong with it.
std::optional<std::vector<InputScriptEvent>> ParseInputScript(std::string_view text, std::string& error);

// Feeds a parsed script into Input frame by frame, turning reference units into screen pixels with
// the overlay canvas's scale (Screen height / 1920).
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<InputScriptEvent> events) : events_(std::move(events)) {}
    // Queues every event of this frame; call it before the frame is stepped.
    void QueueFrame(int64_t frame);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<InputScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
