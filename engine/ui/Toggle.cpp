/*
 * Keeps a toggle's value, graphic and group in step. A click goes through SetIsOn, which stores
 * the value, updates the graphic, has the group switch the others off and raises the event last.
 * The group uses SetIsOn(false) for that, which skips the group step and so ends the chain.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

// The graphic is usually assigned after the toggle is added.
void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

// A toggle that is already on when it joins switches the new group's others off, with their
// events.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = g;
    if (g) {
        g->Register(*this);
        if (isOn_) g->NotifyOn(*this, true);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (ToggleGroup* g = group_.get()) g->NotifyOn(*this, notify);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.get();
    // Only clicks are held back; SetIsOn(false) from code can still leave the group with none on.
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&t)) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, Ref<Toggle>(&t)); }

Toggle* ToggleGroup::activeToggle() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::NotifyOn(Toggle& on, bool notify) {
    // Loops over a copy, because a listener that calls SetGroup changes toggles_ and would
    // invalidate its iterators.
    auto snapshot = toggles_;
    for (auto& r : snapshot)
        if (Toggle* t = r.get(); t && t != &on) t->SetIsOn(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    auto snapshot = toggles_;
    for (auto& r : snapshot)
        if (Toggle* t = r.get()) t->SetIsOn(false, notify);
}

}  // namespace engine
