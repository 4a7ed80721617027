#pragma once
// The primary pointer (mouse and touch are one), the back key and typed text, as seen by one frame.
// Platform code and tests queue raw events; they take effect at the next frame's input phase.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys a text field needs besides typed characters.
enum class EditKey { Backspace, Return };

class Input {
public:
    // State of this frame (screen pixels, origin top-left, y down).
    static bool GetPointerDown();  // went down this frame
    static bool GetPointerUp();    // went up this frame
    static bool GetPointer();      // held
    static Vec2 pointerPosition();
    // Where this frame's press happened (the position may have moved on before the frame began).
    static Vec2 pointerDownPosition();
    static bool GetBackKeyDown();  // Escape, or the phone's back button
    // UTF-8 typed since the last frame, and the edit keys in the order they were pressed.
    static const std::string& textThisFrame();
    static const std::vector<EditKey>& editKeysThisFrame();

    // Feeding.
    static void QueuePointerDown(Vec2 screenPixels);
    static void QueuePointerMove(Vec2 screenPixels);
    static void QueuePointerUp(Vec2 screenPixels);
    static void QueueBack();
    static void QueueText(std::string utf8);
    static void QueueEditKey(EditKey key);

    // Applies the queued events; the event system calls it once per frame in the input phase. A
    // down and an up queued for the same frame are both seen (down and up this frame). Whatever
    // comes after that up, or a second down, waits for the next frame so no press is lost.
    static void BeginFrame();
    // Forgets all state and queued events (tests).
    static void Reset();
};

}  // namespace engine
