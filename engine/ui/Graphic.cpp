/*
 * Supplies what drawable elements share: a rectangle created on demand, the final colour, and the
 * way to the screen. ScreenQuad carries a local rectangle through the element's transform and the
 * canvas to four corners, and DrawQuad recovers size, angle and mirroring from those corners to
 * pick a device call.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Awake() { rectTransform(); }

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = color * tint;
    c.a *= ctx.state.alpha;
    return c;
}

std::array<Vec2, 4> Graphic::ScreenQuad(Canvas& canvas, const Rect& r) {
    const Transform& t = transform();
    return {canvas.WorldToScreenPoint(t.TransformPoint({r.x, r.y, 0})),
            canvas.WorldToScreenPoint(t.TransformPoint({r.x, r.y + r.height, 0})),
            canvas.WorldToScreenPoint(t.TransformPoint({r.x + r.width, r.y + r.height, 0})),
            canvas.WorldToScreenPoint(t.TransformPoint({r.x + r.width, r.y, 0}))};
}

void Graphic::DrawQuad(RenderDevice& device, const Sprite* sprite, const std::array<Vec2, 4>& q, Color color) {
    if (color.a <= 0) return;
    Vec2 across = q[3] - q[0];  // lower-left to lower-right
    Vec2 up = q[1] - q[0];      // lower-left to upper-left
    float w = across.Length(), h = up.Length();
    if (w <= 0 || h <= 0) return;
    // Opposite corners, so their midpoint is the centre however the quad is turned.
    Vec2 centre = (q[0] + q[2]) * 0.5f;
    // A lower edge that points straight down the screen, across = (0, 10), gives 90.
    float angle = std::atan2(across.y, across.x) * kRad2Deg;  // screen y is down: clockwise
    // Upright on screen, "up" points to smaller y: the cross product is negative. Positive: mirrored.
    bool mirrored = across.x * up.y - across.y * up.x > 0;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (sprite) {
        device.DrawSprite(*sprite, dst, angle, color, false, mirrored);
    } else if (std::fabs(angle) < 0.01f) {
        // FillRect is given no angle, so just a nearly level quad may use it; a turned one becomes
        // two triangles sharing the diagonal q[0] to q[2].
        device.FillRect(dst, color);
    } else {
        RenderVertex v[6] = {{q[0], color, {0, 1}}, {q[1], color, {0, 0}}, {q[2], color, {1, 0}},
                             {q[0], color, {0, 1}}, {q[2], color, {1, 0}}, {q[3], color, {1, 1}}};
        device.DrawTriangles(nullptr, v);
    }
}

}  // namespace engine
