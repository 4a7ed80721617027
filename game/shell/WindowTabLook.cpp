/*
 * Turns the two tab events into the button's active flag; other names return false, and a known
 * event counts as handled even without a button.
 */
#include "game/shell/WindowTabLook.h"

#include "game/shell/GameButton.h"

namespace Quorvel {

bool WindowTabLook::OnAnimationEvent(const std::string& name) {
    const bool activeNow = name == kActiveEvent;
    if (!activeNow && name != kInactiveEvent) return false;
    if (auto* b = button.get()) b->active(activeNow);
    return true;
}

}  // namespace Quorvel
