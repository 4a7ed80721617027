/*
 * Puts the prize count worked out by MembershipPassWindow on the button's badge, through Refresh.
 */
#include "game/home/pass/MembershipPassButton.h"

#include <string>

#include "game/home/pass/MembershipPassWindow.h"

namespace Quorvel {

void MembershipPassButton::AvailableCount(int value) {
    // The stored count starts at 0, so a first count of 0 returns here and leaves label and badge
    // as they were set up.
    if (value == _AvailableCount) return;
    _AvailableCount = value;
    if (engine::Label* text = AvailableCountText.get()) text->text = std::to_string(value);
    if (engine::GameObject* badge = AvailableCountContainer.get()) badge->SetActive(value > 0);
}

void MembershipPassButton::Refresh() { AvailableCount(MembershipPassWindow::GetAvailableCount()); }

void MembershipPassButton::Start() { Refresh(); }

}  // namespace Quorvel
