#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Grey copies of sprite images, made once per image and dropped with it.
std::shared_ptr<SDL_Surface> GreyImage(const std::shared_ptr<SDL_Surface>& src) {
    struct Entry {
        std::weak_ptr<SDL_Surface> source;
        std::shared_ptr<SDL_Surface> grey;
    };
    static std::unordered_map<const SDL_Surface*, Entry> cache;
    std::erase_if(cache, [](auto& kv) { return kv.second.source.expired(); });
    if (auto it = cache.find(src.get()); it != cache.end()) return it->second.grey;

    SDL_Surface* copy = SDL_ConvertSurfaceFormat(src.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) return src;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            uint8_t* p = row + x * 4;
            // Luma, lifted a little so dark art stays readable when greyed.
            int l = (77 * p[0] + 150 * p[1] + 29 * p[2]) >> 8;
            auto v = static_cast<uint8_t>(48 + l * 160 / 255);
            p[0] = p[1] = p[2] = v;
        }
    }
    SDL_UnlockSurface(copy);
    std::shared_ptr<SDL_Surface> grey(copy, SDL_FreeSurface);
    cache[src.get()] = {src, grey};
    return grey;
}

// Point on the border of the square [-1, 1]^2 in the direction of angle (degrees, y up).
Vec2 SquareBorder(float deg) {
    float a = deg * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

}  // namespace

void Image::SetNativeSize() {
    if (sprite) rectTransform().SetSize({static_cast<float>(sprite->rect.w), static_cast<float>(sprite->rect.h)});
}

Rect Image::DrawRect() {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 || r.height <= 0) return r;
    float aspect = static_cast<float>(sprite->rect.w) / sprite->rect.h;
    Vec2 c = r.Center();
    float w = r.width, h = r.height;
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void Image::Draw(UiDrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    Sprite greyed;
    const Sprite* s = sprite;
    if (s && grey && s->image) {
        greyed = *s;
        greyed.image = GreyImage(s->image);
        s = &greyed;
    }
    Rect r = DrawRect();
    if (type == ImageType::Filled && fillAmount < 1) {
        // A bordered sprite (a bar) filled along an edge keeps its rounded ends: it is drawn
        // sliced over the filled part rather than cut.
        if (fillMethod != FillMethod::Radial360 && s && !s->border.empty()) {
            float f = Clamp01(fillAmount);
            Rect part = r;
            if (fillMethod == FillMethod::Horizontal) {
                part.width *= f;
                if (fillOrigin == FillOrigin::Right) part.x += r.width - part.width;
            } else {
                part.height *= f;
                if (fillOrigin == FillOrigin::Top) part.y += r.height - part.height;
            }
            if (f > 0 && DrawSliced(ctx, *s, part, c)) return;
        }
        DrawFilled(ctx, s, r, c);
        return;
    }
    if (type == ImageType::Sliced && s && !s->border.empty() && DrawSliced(ctx, *s, r, c)) return;
    DrawQuad(ctx.device, s, ScreenQuad(ctx.canvas, r), c);
}

bool Image::DrawSliced(UiDrawContext& ctx, const Sprite& s, const Rect& r, Color c) {
    auto q = ScreenQuad(ctx.canvas, r);
    // Slicing draws axis-aligned; a turned or mirrored element falls back to stretching.
    bool upright = std::fabs(q[3].y - q[0].y) < 0.01f && std::fabs(q[1].x - q[0].x) < 0.01f && q[3].x > q[0].x &&
                   q[0].y > q[1].y;
    if (!upright || r.width <= 0) return false;
    // The border keeps one sprite pixel per canvas unit, at the element's scale.
    float borderScale = (q[3].x - q[0].x) / r.width;
    ctx.device.DrawSpriteSliced(s, {q[0].x, q[1].y, q[3].x - q[0].x, q[0].y - q[1].y}, c, borderScale);
    return true;
}

void Image::DrawFilled(UiDrawContext& ctx, const Sprite* s, const Rect& r, Color c) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    std::vector<RenderVertex> verts;
    // A local point given as a fraction of the rectangle (y up) with its texture coordinate (v down).
    auto vertex = [&](Vec2 frac) {
        Vec3 local{r.x + r.width * frac.x, r.y + r.height * frac.y, 0};
        Vec2 screen = ctx.canvas.WorldToScreenPoint(transform().TransformPoint(local));
        verts.push_back({screen, c, {frac.x, 1 - frac.y}});
    };
    if (fillMethod == FillMethod::Radial360) {
        float start = 0;
        switch (fillOrigin) {
            case FillOrigin::Right: start = 0; break;
            case FillOrigin::Top: start = 90; break;
            case FillOrigin::Left: start = 180; break;
            case FillOrigin::Bottom: start = 270; break;
        }
        float dir = fillClockwise ? -1.0f : 1.0f;
        float sweep = 360 * f;
        // The fan needs the square's corners inside the sweep; between them the border is straight.
        std::vector<float> along{0};
        for (int k = 0; k < 4; ++k) {
            float a = std::fmod((45.0f + 90.0f * k - start) * dir + 720.0f, 360.0f);
            if (a > 0 && a < sweep) along.push_back(a);
        }
        std::sort(along.begin(), along.end());
        along.push_back(sweep);
        std::vector<float> angles;
        for (float a : along) angles.push_back(start + dir * a);
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            vertex({0.5f, 0.5f});
            Vec2 a = SquareBorder(angles[i]), b = SquareBorder(angles[i + 1]);
            vertex({(a.x + 1) / 2, (a.y + 1) / 2});
            vertex({(b.x + 1) / 2, (b.y + 1) / 2});
        }
    } else {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::Right) x0 = 1 - f;
            else x1 = f;
        } else {
            if (fillOrigin == FillOrigin::Top) y0 = 1 - f;
            else y1 = f;
        }
        for (Vec2 p : {Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x0, y0}, Vec2{x1, y1}, Vec2{x1, y0}}) vertex(p);
    }
    ctx.device.DrawTriangles(s, verts);
}

}  // namespace engine
