#pragma once
// A one-line text field. A click focuses it; while focused it takes the text typed since the last
// frame (Input::QueueText, fed from the platform's text events) and the edit keys; Return or a
// press elsewhere ends the edit. The label shows the text (with a caret while focused), the
// placeholder shows while the text is empty.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Label;

class InputField : public Selectable {
public:
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    int characterLimit = 0;  // in characters (code points); 0: none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;

private:
    void Refresh();
    bool focused_ = false;
    std::string text_;
};

}  // namespace engine
