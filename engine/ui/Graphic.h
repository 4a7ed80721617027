#pragma once
// Base of everything a canvas draws or raycasts against: a coloured rectangle element.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderDevice;
struct Sprite;

// What the canvas groups and masks above an element make of it.
struct UiElementState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;  // screen pixels, x, y the top-left corner
};

struct UiDrawContext {
    RenderDevice& device;
    Canvas& canvas;
    UiElementState state;
};

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Multiplies color; a selectable's transition drives it, so the element's own colour stays.
    Color tint;

    RectTransform& rectTransform();
    Canvas* canvas() const;

    // The colour to draw with: color x tint, alpha x the groups above.
    Color DrawColor(const UiDrawContext& ctx) const;
    // Screen corners (lower-left, upper-left, upper-right, lower-right) of a rectangle given in this
    // element's local space.
    std::array<Vec2, 4> ScreenQuad(Canvas& canvas, const Rect& local);

    virtual void Draw(UiDrawContext& /*ctx*/) {}
    // After the rectangle test passed: whether this screen point counts as a hit (holes, shapes).
    virtual bool IsRaycastLocationValid(Vec2 /*screen*/) { return true; }

    void Awake() override;

    // Draws the sprite (nullptr: a flat colour) over a screen quad, rotated and mirrored as the
    // quad is.
    static void DrawQuad(RenderDevice& device, const Sprite* sprite, const std::array<Vec2, 4>& quad, Color color);
};

}  // namespace engine
