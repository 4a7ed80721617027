#pragma once
// A panel of stacked error lines: a new line enters at the top, and at most three older ones stay.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class ErrorContainer : public engine::Component {
public:
    static constexpr engine::Color kDefaultColor{1, 1, 0.368f, 1};  // light yellow
    static constexpr int kOlderLinesKept = 3;
    static constexpr double kLingerSeconds = 7;

    std::string errorTemplate;                 // a UIError template
    engine::Ref<engine::GameObject> container;  // the parent of the lines (default: this object)

    void showError(const std::string& text) { showErrorColored(text, kDefaultColor); }
    void showErrorColored(const std::string& text, engine::Color color);
    // Ends the panel's linger time.
    void activePanel() { StopAllRoutines(); }

private:
    // How long the newest line counts as fresh; nothing is tied to its end yet.
    static engine::Routine Linger();
};

}  // namespace Quorvel
