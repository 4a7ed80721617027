/*
 * Keeps one shared list of the buttons that have woken and passes a selection through all of them,
 * so choosing one turns the others off.
 */
#include "game/shell/OptionButton.h"

#include <algorithm>

namespace Quorvel {

std::vector<engine::Ref<OptionButton>>& OptionButton::list() {
    static std::vector<engine::Ref<OptionButton>> buttons;
    return buttons;
}

void OptionButton::Awake() { list().emplace_back(this); }

void OptionButton::OnDestroy() {
    // Entries whose button is already gone are swept out as well.
    std::erase_if(list(), [this](const engine::Ref<OptionButton>& b) { return b.get() == this || !b; });
}

void OptionButton::Selected(bool selected) {
    if (selected == _selected) return;
    // Set before the event, so handlers read the new state and a repeated call with it does
    // nothing.
    _selected = selected;
    OnSelectionChanged.Raise(selected);
    SelectionChanged(selected);
}

void OptionButton::Select() {
    // A copy: a handler may make or destroy buttons.
    auto group = list();
    for (auto& b : group)
        if (OptionButton* button = b.get()) button->Selected(button == this);
}

void OptionButton::OnPointerClick(const engine::PointerEventData&) {
    if (_selected) Selected(false);
    else Select();
}

}  // namespace Quorvel
