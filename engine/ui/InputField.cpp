/*
 * Edits one line of UTF-8 text while focused. Update gathers a frame's typing and edit keys into
 * one candidate string and passes it to SetText, which cuts it, stores it and notifies listeners.
 * Clicks lead to activation; deselecting, disabling and Return all lead to DeactivateInputField,
 * whose focus check keeps the end event to one per edit.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Keeps at most limit code points (0: all), never splitting one.
std::string Limit(std::string s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // With limit 1, "aé" counts 'a', then meets the lead byte of 'é' at index 1 with count
        // already 1, and is cut to "a".
        if (count++ == limit) {
            s.resize(i);
            break;
        }
    }
    return s;
}

void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// A one-line field takes no control characters (a pasted line break, a tab).
std::string Printable(const std::string& typed) {
    std::string out;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative
    // and be dropped.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    Refresh();
}

void InputField::SetText(std::string t) {
    t = Limit(std::move(t), characterLimit);
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    if (EventSystem* es = EventSystem::current()) es->SetSelected(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event goes out, so a handler that deactivates again returns at once.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    // Typed text goes in before the keys are applied, so "ab" with one Backspace adds "a".
    std::string next = text_ + Printable(Input::textThisFrame());
    bool end = false;
    for (EditKey k : Input::editKeysThisFrame()) {
        if (k == EditKey::Backspace) PopCodePoint(next);
        else if (k == EditKey::Return) end = true;
    }
    // Stored before the edit ends, so onEndEdit carries this frame's typing.
    SetText(std::move(next));
    if (end) DeactivateInputField();
}

void InputField::Refresh() {
    if (Label* l = textComponent.get()) l->text = focused_ ? text_ + "|" : text_;
    if (Label* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

}  // namespace engine
