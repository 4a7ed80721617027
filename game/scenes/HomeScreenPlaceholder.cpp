/*
 * Keeps the home screen's coin and heart counters and its level label in step with the
 * ResourceManager, and opens the start-match window for playing. Start shows the current values
 * without animation, then connects to later changes, which pass through the same Show with
 * animation.
 */
#include "game/scenes/HomeScreenPlaceholder.h"

#include <string>

#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

void HomeScreenPlaceholder::Start() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;  // the counters keep their 0
    for (ResourceType type : {ResourceType::Coin, ResourceType::Heart, ResourceType::CurrentLevel})
        Show(type, wallet->GetResourceValue(type), false);
    wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t amount) { Show(type, amount, true); });
}

// Does nothing while there is no WindowManager.
void HomeScreenPlaceholder::PlayCurrentLevel() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(MatchDialogTemplates::kStartMatchWindow);
}

void HomeScreenPlaceholder::Show(ResourceType type, int32_t amount, bool animate) {
    // Other resource types find no counter, and those that aren't the level either are ignored, so
    // the change signal needs no filter.
    AnimatedNumberBox* counter = type == ResourceType::Coin    ? coins.get()
                                 : type == ResourceType::Heart ? hearts.get()
                                                               : nullptr;
    if (counter) {
        if (animate) counter->value(amount);
        else counter->currentValue(amount);
    } else if (type == ResourceType::CurrentLevel) {
        // A level of 0 or less plays as level 1.
        if (engine::Label* label = level.get()) label->text = "Level " + std::to_string(amount > 1 ? amount : 1);
    }
}

}  // namespace Quorvel
