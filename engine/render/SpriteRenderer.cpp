/*
 * Places a sprite so that its pivot lands on the transform's position, and works out the world box
 * it covers. Draw computes size and mirroring in world units, converts the centre to screen pixels
 * through the camera, drops sprites that cannot touch the screen and hands the rest to the device.
 * With a clip rectangle, the device's clip is narrowed for this one draw and then put back. Both
 * methods derive mirroring and pivot in the same way, so a change to one needs the matching change
 * in the other.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

}  // namespace

Vec2 SpriteRenderer::drawSize() const {
    if (size) return *size;
    return sprite ? sprite->worldSize() : Vec2{0, 0};
}

Rect SpriteRenderer::worldBounds() const {
    const Transform& t = transform();
    Vec3 sc = t.lossyScale();
    Vec2 sz = drawSize();
    float w = sz.x * std::abs(sc.x), h = sz.y * std::abs(sc.y);
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // A flip and a negative scale on the same axis cancel out. The sign lives only here, since w
    // and h use the absolute scale.
    bool fx = flipX != (sc.x < 0), fy = flipY != (sc.y < 0);
    // Mirroring moves the pivot to the other side: with pivot 0.25 and width 4 the box runs from
    // -1 to 3, flipped from -3 to 1.
    float px = fx ? 1 - pivot.x : pivot.x, py = fy ? 1 - pivot.y : pivot.y;
    Vec2 origin = t.position().xy();
    float rot = t.rotation();
    // Starts inside out, so the first corner replaces all four limits.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {Vec2{-px * w, -py * h}, Vec2{(1 - px) * w, -py * h}, Vec2{-px * w, (1 - py) * h},
                        Vec2{(1 - px) * w, (1 - py) * h}}) {
        Vec2 p = origin + Rotate(corner, rot);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || color.a <= 0) return;
    const Transform& t = transform();
    Vec3 sc = t.lossyScale();
    Vec2 sz = drawSize();
    float w = sz.x * std::abs(sc.x), h = sz.y * std::abs(sc.y);
    if (w <= 0 || h <= 0) return;
    bool fx = flipX != (sc.x < 0), fy = flipY != (sc.y < 0);
    // The device rotates about the centre of dst, so find where the centre lands when the pivot
    // sits on the position.
    Vec2 toCentre{(0.5f - sprite->pivot.x) * w, (0.5f - sprite->pivot.y) * h};
    if (fx) toCentre.x = -toCentre.x;
    if (fy) toCentre.y = -toCentre.y;
    float rot = t.rotation();
    Vec2 centre = ctx.camera.WorldToScreenPoint(t.position().xy() + Rotate(toCentre, rot));
    float ppu = ctx.camera.pixelsPerUnit();
    float dw = w * ppu, dh = h * ppu;
    // Half the diagonal is the radius of a circle that holds the sprite at every rotation, so the
    // test below needs no angle. A 30 by 40 pixel sprite reaches 25.
    float reach = 0.5f * std::sqrt(dw * dw + dh * dh);
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > Screen::width() ||
        centre.y - reach > Screen::height())
        return;
    // World rotation is counter-clockwise; the device turns clockwise on screen.
    const SDL_FRect dst{centre.x - dw / 2, centre.y - dh / 2, dw, dh};
    if (!clipRect) {
        ctx.device.DrawSprite(*sprite, dst, -rot, color, fx, fy);
        return;
    }
    // The clip's corners on screen (y grows downwards there), within the clip already in force.
    const Vec2 a = ctx.camera.WorldToScreenPoint({clipRect->x, clipRect->y});
    const Vec2 b = ctx.camera.WorldToScreenPoint({clipRect->x + clipRect->width, clipRect->y + clipRect->height});
    // Edges round outwards so partly covered pixels stay inside: 10.3 to 20.6 becomes 10 to 21.
    // The limit keeps the conversion to int, and the width taken from two such values, in range.
    const auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e6f, 1e6f)); };
    const auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e6f, 1e6f)); };
    SDL_Rect area{lo(std::min(a.x, b.x)), lo(std::min(a.y, b.y)), 0, 0};
    area.w = hi(std::max(a.x, b.x)) - area.x;
    area.h = hi(std::max(a.y, b.y)) - area.y;
    // Remembered, including the case of no clip, so that it can be restored after the draw.
    const std::optional<SDL_Rect> before = ctx.device.clip();
    if (before && !SDL_IntersectRect(&area, &*before, &area)) return;
    if (area.w <= 0 || area.h <= 0) return;
    ctx.device.SetClip(area);
    ctx.device.DrawSprite(*sprite, dst, -rot, color, fx, fy);
    ctx.device.SetClip(before);
}

}  // namespace engine
