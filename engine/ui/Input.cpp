/*
 * Collects raw pointer, back, text and key events and turns them into the state one frame reads.
 * The queue functions only append to a shared state object. BeginFrame then applies as much of the
 * pointer queue as one frame may show, and the getters return that result until it runs again.
 * Position, press position and the held flag carry over between frames, while down, up and back
 * start out false.
 */
#include "engine/ui/Input.h"

#include <deque>

namespace engine {

namespace {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Back } kind;
    Vec2 position;
};

struct InputState {
    std::deque<PointerEvent> queue;
    std::string pendingText;
    std::vector<EditKey> pendingKeys;

    bool down = false, up = false, held = false, back = false;
    Vec2 position, downPosition;
    std::string text;
    std::vector<EditKey> keys;
};

InputState& State() {
    static InputState s;
    return s;
}

}  // namespace

bool Input::GetPointerDown() { return State().down; }
bool Input::GetPointerUp() { return State().up; }
bool Input::GetPointer() { return State().held; }
Vec2 Input::pointerPosition() { return State().position; }
Vec2 Input::pointerDownPosition() { return State().downPosition; }
bool Input::GetBackKeyDown() { return State().back; }
const std::string& Input::textThisFrame() { return State().text; }
const std::vector<EditKey>& Input::editKeysThisFrame() { return State().keys; }

void Input::QueuePointerDown(Vec2 p) { State().queue.push_back({PointerEvent::Kind::Down, p}); }
void Input::QueuePointerMove(Vec2 p) { State().queue.push_back({PointerEvent::Kind::Move, p}); }
void Input::QueuePointerUp(Vec2 p) { State().queue.push_back({PointerEvent::Kind::Up, p}); }
void Input::QueueBack() { State().queue.push_back({PointerEvent::Kind::Back, {}}); }
void Input::QueueText(std::string utf8) { State().pendingText += utf8; }
void Input::QueueEditKey(EditKey key) { State().pendingKeys.push_back(key); }

void Input::BeginFrame() {
    InputState& s = State();
    s.down = s.up = s.back = false;
    while (!s.queue.empty()) {
        // This refers into the queue, so the pop waits until the switch is done with it. Down,
        // move, up, down gives this frame the first three and leaves the last for the next.
        const PointerEvent& e = s.queue.front();
        // One press and one release per frame, press first: anything later is the next frame's.
        if (s.up) break;
        if (e.kind == PointerEvent::Kind::Down && s.down) break;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                s.down = true;
                s.held = true;
                s.position = s.downPosition = e.position;
                break;
            case PointerEvent::Kind::Move:
                s.position = e.position;
                break;
            case PointerEvent::Kind::Up:
                s.up = true;
                // A press and release in one frame leave held false while down and up are both
                // true.
                s.held = false;
                s.position = e.position;
                break;
            case PointerEvent::Kind::Back:
                s.back = true;
                break;
        }
        s.queue.pop_front();
    }
    // Text and keys are handed over whole, even when pointer events stay queued. The clear is
    // needed because a moved-from string has unspecified content.
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    s.keys = std::move(s.pendingKeys);
    s.pendingKeys.clear();
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
