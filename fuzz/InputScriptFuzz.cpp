// libFuzzer target for scripted input files (--input): any text, parsed as a script and, when it
// parses, replayed frame by frame into the input queue. A crash, a sanitizer report, a refusal
// without a reason, or a parsed script whose frames go backwards or whose positions leave the
// reference screen is a finding. Seeds: fuzz/corpus/input/ and tests/fixtures/input/.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto events = engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!events) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    int64_t last = 0;
    for (const engine::InputScriptEvent& e : *events) {
        if (e.frame < last) std::abort();
        last = e.frame;
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || e.x < 0 || e.x > 1080 || e.y < 0 || e.y > 1920) std::abort();
    }
    // The replay, stepped at each frame that has events, queues every event once.
    engine::Input::Reset();
    engine::InputScriptPlayer player(*events);
    for (const engine::InputScriptEvent& e : *events) {
        player.QueueFrame(e.frame);
        engine::Input::BeginFrame();
    }
    if (!player.finished()) std::abort();
    return 0;
}
