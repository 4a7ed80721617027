#pragma once
// Clips the drawing and the raycasts of everything under its object to its rectangle (the screen
// bounds of it, so keep a masked element unrotated).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask : public Component {
public:
    // The clip in screen pixels (x, y the top-left corner).
    Rect ScreenClip();
    static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace engine
