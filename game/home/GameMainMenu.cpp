/*
 * Activates the pages on waking, then sets the drag threshold at start.
 */
#include "game/home/GameMainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace Quorvel {

// Grows with density but never drops below the base: 320 dpi gives 20, 200 dpi gives 12 after
// truncation, 120 dpi stays at 10.
float GameMainMenu::DragThreshold(float dpi) {
    return std::max(kBaseDragThreshold, std::trunc(dpi * kBaseDragThreshold / 160));
}

void GameMainMenu::Awake() {
    for (const engine::Ref<engine::GameObject>& page : Pages)
        if (engine::GameObject* go = page.get()) go->SetActive(true);
}

void GameMainMenu::Start() {
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->setDragThreshold(DragThreshold(engine::Screen::dpi()));
}

}  // namespace Quorvel
