#pragma once
// An on/off control. Its graphic (a check mark) shows while it is on. Toggles in one group are
// exclusive: turning one on turns the others off, and unless the group allows it, the one that is
// on cannot be clicked off.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes (unless notify is false).
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
    Toggle* activeToggle() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // t was turned on: the others go off.
    void NotifyOn(Toggle& t, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
