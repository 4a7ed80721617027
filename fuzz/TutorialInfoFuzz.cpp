// libFuzzer target for a level file's "tutorial" record: any text. A crash, a sanitizer report, an
// exception, or a step kept that nothing could ever finish (a type outside the known ones) is a
// finding: such a step would hold the level for good. Seeds: fuzz/corpus/tutorial/ and the
// shipped levels that teach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/codec/Json.h"
#include "engine/platform/Log.h"
#include "game/match/tutorial/TutorialInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    using Quorvel::TutorialInfo;
    const auto parsed = engine::codec::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    // Whole level files carry the record under "tutorial"; bare records are read as they are.
    const engine::codec::Json& record =
        parsed->is_object() && parsed->contains("tutorial") ? (*parsed)["tutorial"] : *parsed;
    const TutorialInfo info = TutorialInfo::FromJson(record, 1);
    for (const TutorialInfo::TutorialStep& step : info.steps) {
        const int type = static_cast<int>(step.type);
        if (type < static_cast<int>(TutorialInfo::TutorialType::ClickOnScreen) ||
            type > static_cast<int>(TutorialInfo::TutorialType::ClickOnItems))
            std::abort();
    }
    return 0;
}
