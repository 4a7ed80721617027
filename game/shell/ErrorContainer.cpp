/*
 * Adds a coloured line to the error panel after trimming the older ones, and restarts the linger
 * routine so that only the newest line's wait is running.
 */
#include "game/shell/ErrorContainer.h"

#include "engine/core/World.h"
#include "game/shell/UIError.h"

namespace Quorvel {

engine::Routine ErrorContainer::Linger() { co_await engine::WaitSeconds{kLingerSeconds}; }

void ErrorContainer::showErrorColored(const std::string& text, engine::Color color) {
    StopAllRoutines();
    // Newest first, since every new line is made the first child.
    std::vector<UIError*> lines = gameObject().GetComponentsInChildren<UIError>(true);
    // Trimming comes before the new line is made: of five lines, indexes 3 and 4 go, and the new
    // one joins the three left.
    for (size_t i = kOlderLinesKept; i < lines.size(); ++i) lines[i]->gameObject().Destroy();
    if (!errorTemplate.empty()) {
        engine::GameObject* parent = container ? container.get() : &gameObject();
        if (engine::GameObject* copy = world().templates().Instantiate(errorTemplate, parent)) {
            copy->transform().setLocalScale(engine::Vec3::One());
            copy->SetAsFirstSibling();
            if (auto* line = copy->GetComponent<UIError>()) {
                line->text(text);
                line->color(color);
            }
        }
    }
    StartRoutine(Linger());
}

}  // namespace Quorvel
