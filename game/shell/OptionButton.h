#pragma once
// A radio-style button: every live option button forms one group, and selecting one unselects
// the rest. Clicking the selected one leaves none selected. Needs a raycast target (an image) on
// its object or below it to be clicked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Quorvel {

class OptionButton : public engine::Component, public engine::PointerHandler {
public:
    engine::Event<bool> OnSelectionChanged;

    // Every live option button, in the order they woke.
    static const std::vector<engine::Ref<OptionButton>>& buttons() { return list(); }

    bool Selected() const { return _selected; }
    void Selected(bool selected);
    void Select();

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

protected:
    // For derived buttons: runs after OnSelectionChanged.
    virtual void SelectionChanged(bool /*selected*/) {}

private:
    static std::vector<engine::Ref<OptionButton>>& list();
    bool _selected = false;
};

}  // namespace Quorvel
