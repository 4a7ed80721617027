#pragma once
// The size of what the game is drawn on, in pixels, with its density and the safe area (the part
// not covered by notches or rounded corners). The app sets it at start-up and on every resize;
// tests set it directly. Layout code re-applies when changeCount() moves or `changed` is raised.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Pixels, origin bottom-left like every engine Rect. Follows the full screen until set.
    static Rect safeArea();
    static float aspect() { return height() > 0 ? static_cast<float>(width()) / height() : 1.0f; }

    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Clamped to the screen. A safe area set here survives resizes until ResetSafeArea.
    static void SetSafeArea(Rect pixels);
    static void ResetSafeArea();

    // Moves on every change of size or safe area.
    static uint64_t changeCount();
    static Event<>& changed();

    // Back to 540 x 960 at 160 dpi, full-screen safe area (tests).
    static void Reset();
};

}  // namespace engine
