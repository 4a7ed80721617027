/*
 * Draws a colour over the element's rectangle except for its holes, and answers whether a point
 * lies in one. Both jobs start from ResolveHoles, which turns the stored holes into screen
 * rectangles afresh on each call, so dimming and hit tests follow moving targets alike. Draw then
 * takes one of three paths: a plain quad without holes, filled bands when each hole is a
 * rectangle, or a mask picture once a circle is among them. The mask, its area and its holes are
 * kept between draws and compared before rebuilding.
 */
#include "engine/ui/DimOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vec2 CircleCentre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
float CircleRadius(const Rect& r) { return std::max(r.width, r.height) / 2; }

}  // namespace

void DimOverlay::AddHole(RectTransform& target, HoleShape shape, float padding) {
    holes_.push_back({Ref<RectTransform>(&target), true, {}, shape, padding});
}

void DimOverlay::AddScreenHole(Rect screenRect, HoleShape shape) {
    holes_.push_back({{}, false, screenRect, shape, 0});
}

std::vector<DimOverlay::ScreenHole> DimOverlay::ResolveHoles() {
    std::vector<ScreenHole> out;
    float px = Canvas::scaleFactor();
    for (Hole& h : holes_) {
        if (!h.followsTarget) {
            out.push_back({h.screenRect, h.shape});
            continue;
        }
        RectTransform* t = h.target.get();
        // An inactive target leaves no hole for now, but its entry stays in holes_, so the hole
        // returns once the element is active again.
        if (!t || t->IsDestroying() || !t->gameObject().activeInHierarchy()) continue;
        Rect r = t->ScreenBounds();
        float pad = h.padding * px;
        if (h.shape == HoleShape::Circle) {
            // Grow the larger side by the padding on each side, as a square round the centre.
            float d = std::max(r.width, r.height) + 2 * pad;
            // With bounds of 100 x 60 pixels and a pad of 10, d is 120: a circle of radius 60 on
            // the centre of the bounds.
            Vec2 c = CircleCentre(r);
            out.push_back({{c.x - d / 2, c.y - d / 2, d, d}, h.shape});
        } else {
            out.push_back({{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad}, h.shape});
        }
    }
    return out;
}

bool DimOverlay::IsInHole(Vec2 p) {
    for (const ScreenHole& h : ResolveHoles()) {
        if (h.shape == HoleShape::Rectangle ? h.rect.Contains(p)
                                            : Vec2::Distance(p, CircleCentre(h.rect)) <= CircleRadius(h.rect))
            return true;
    }
    return false;
}

void DimOverlay::BuildMask(const SDL_Rect& area, const std::vector<ScreenHole>& holes) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    // Starts opaque white and takes no colour: that is given at draw time, so fading the overlay
    // needs no new mask.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_LockSurface(s);
    for (const ScreenHole& h : holes) {
        // Visits just the pixels near the hole: its bounds, widened by one pixel for the soft edge
        // and clamped to the area, so that a hole partly or wholly outside never writes beyond the
        // surface.
        int x0 = std::max(0, static_cast<int>(std::floor(h.rect.x)) - area.x - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(h.rect.y)) - area.y - 1);
        int x1 = std::min(area.w, static_cast<int>(std::ceil(h.rect.x + h.rect.width)) - area.x + 1);
        int y1 = std::min(area.h, static_cast<int>(std::ceil(h.rect.y + h.rect.height)) - area.y + 1);
        Vec2 c = CircleCentre(h.rect);
        float radius = CircleRadius(h.rect);
        for (int y = y0; y < y1; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = x0; x < x1; ++x) {
                Vec2 p{area.x + x + 0.5f, area.y + y + 0.5f};
                float inside;  // how much of the pixel is hole
                if (h.shape == HoleShape::Rectangle) {
                    inside = h.rect.Contains(p) ? 1.0f : 0.0f;
                } else {
                    // With radius 50, a pixel centre at distance 49.5 or less is all hole, at 50
                    // half, and from 50.5 all dim.
                    inside = std::clamp(radius - Vec2::Distance(p, c) + 0.5f, 0.0f, 1.0f);  // smooth edge
                }
                uint8_t& alpha = row[x * 4 + 3];
                // The lower alpha wins, so where holes overlap the soft edge of one can't dim the
                // inside of another.
                alpha = std::min<uint8_t>(alpha, static_cast<uint8_t>(std::lround(255 * (1 - inside))));
            }
        }
    }
    SDL_UnlockSurface(s);
    mask_.name = "dim-mask";
    mask_.image = std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
    mask_.rect = {0, 0, area.w, area.h};
}

void DimOverlay::FillAroundRectangles(RenderDevice& device, const SDL_Rect& area, const std::vector<ScreenHole>& holes,
                                      Color color) {
    // A pixel is in a rectangle hole when its centre is: the hole is a run of columns by a run of
    // rows, found with the very test that taps use.
    struct Span {
        int x0, x1, y0, y1;  // pixels, ends excluded
    };
    std::vector<Span> spans;
    std::vector<int> cuts{0, area.h};
    for (const ScreenHole& h : holes) {
        // Starts one pixel early and steps to the first pixel whose centre is in range. From 10.3
        // with length 5 and origin 0, first is 10 (centre 10.5) and end is 15, as centre 15.5 lies
        // past 15.3.
        auto run = [](float from, float length, int origin, int size, int& first, int& end) {
            first = std::clamp(static_cast<int>(std::floor(from)) - origin - 1, 0, size);
            while (first < size && !(from <= origin + first + 0.5f)) ++first;
            end = first;
            while (end < size && origin + end + 0.5f <= from + length) ++end;
        };
        Span s;
        run(h.rect.x, h.rect.width, area.x, area.w, s.x0, s.x1);
        run(h.rect.y, h.rect.height, area.y, area.h, s.y0, s.y1);
        if (s.x0 >= s.x1 || s.y0 >= s.y1) continue;
        spans.push_back(s);
        cuts.push_back(s.y0);
        cuts.push_back(s.y1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    auto fill = [&](int x0, int x1, int y0, int y1) {
        if (x0 < x1)
            device.FillRect({static_cast<float>(area.x + x0), static_cast<float>(area.y + y0), static_cast<float>(x1 - x0),
                             static_cast<float>(y1 - y0)},
                            color);
    };
    // Band by band, where the same holes cross every row: dim what lies between them.
    std::vector<std::pair<int, int>> open;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int y0 = cuts[i], y1 = cuts[i + 1];
        open.clear();
        // The edges of each span are among the cuts, so a span covers a band wholly or not at all,
        // and no partial overlap needs handling.
        for (const Span& s : spans)
            if (s.y0 <= y0 && y1 <= s.y1) open.emplace_back(s.x0, s.x1);
        std::sort(open.begin(), open.end());
        int x = 0;
        for (auto [x0, x1] : open) {
            fill(x, x0, y0, y1);
            // max keeps x from moving back when one hole lies within another: after 10 to 50, a
            // hole at 20 to 30 leaves x at 50, and fill skips the reversed range.
            x = std::max(x, x1);
        }
        fill(x, area.w, y0, y1);
    }
}

void DimOverlay::Draw(UiDrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    Rect r = rectTransform().rect();
    auto quad = ScreenQuad(ctx.canvas, r);
    auto holes = ResolveHoles();
    if (holes.empty()) {
        DrawQuad(ctx.device, nullptr, quad, c);
        return;
    }
    float x0 = quad[0].x, x1 = quad[0].x, y0 = quad[0].y, y1 = quad[0].y;
    for (Vec2 p : quad) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    SDL_Rect area{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                  static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
    if (area.w <= 0 || area.h <= 0) return;
    // Rectangles need no picture: the dim is drawn as the bands around them.
    if (std::all_of(holes.begin(), holes.end(), [](const ScreenHole& h) { return h.shape == HoleShape::Rectangle; })) {
        // Lets go of a picture that isn't needed now; the empty image also forces a rebuild when a
        // circle next appears.
        mask_.image.reset();
        FillAroundRectangles(ctx.device, area, holes, c);
        return;
    }
    bool sameArea = area.x == maskArea_.x && area.y == maskArea_.y && area.w == maskArea_.w && area.h == maskArea_.h;
    if (!mask_.image || !sameArea || holes != maskHoles_) {
        BuildMask(area, holes);
        maskArea_ = area;
        maskHoles_ = holes;
    }
    if (!mask_.image) return;
    SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                  static_cast<float>(area.h)};
    ctx.device.DrawSprite(mask_, dst, 0, c);
}

}  // namespace engine
