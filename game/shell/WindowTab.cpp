/*
 * Stores a tab's name, active state and count, forwards changes to the animator, label and badge,
 * and reports clicks to its window by tab name.
 */
#include "game/shell/WindowTab.h"

#include "game/shell/TabWindow.h"

namespace Quorvel {

void WindowTab::tabName(const std::string& name) {
    if (name != _tabName) _tabName = name;
}

void WindowTab::active(bool value) {
    if (value == _active) return;
    _active = value;
    if (auto* a = animator.get()) a->SetBool("Active", value);
}

void WindowTab::Count(int count) {
    // A new tab already has count 0, so setting 0 first leaves the label and badge untouched.
    if (count == _count) return;
    _count = count;
    if (auto* label = countLabel.get()) label->text = std::to_string(count);
    if (auto* badge = countContainer.get()) badge->SetActive(count > 0);
}

void WindowTab::OnTabClick() {
    if (auto* w = window.get()) w->OnTabClick(_tabName);
}

}  // namespace Quorvel
