/*
 * Builds shapes as signed distance functions with bounding boxes, and rasterises them into a float
 * image held in premultiplied alpha. Shape operations wrap the distance functions of their
 * operands in a new one and derive new bounds. Fill and Erase visit just the padded bounds and
 * turn distance into coverage, so bounds that are too small would clip a shape. Later fills
 * composite over earlier ones, which makes call order matter. PixelAt and ToSurface divide the
 * alpha back out, and ToSprite wraps a new surface with its metadata.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 RotateAbout(Vec2 p, Vec2 pivot, float cs, float sn) {
    Vec2 d = p - pivot;
    return {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
}

// One polygon side, from v to the previous corner, with what every pixel would recompute.
struct Edge {
    Vec2 v, e;       // corner and the side's vector
    float len2;      // Dot(e, e)
    float nextY;     // the previous corner's y
};

// Starting j at the last corner closes the outline: corner 0 pairs with the last, corner 1 with 0,
// and so on. The order of corners is kept, but either winding works.
std::vector<Edge> MakeEdges(const std::vector<Vec2>& v) {
    std::vector<Edge> edges;
    edges.reserve(v.size());
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vec2 e = v[j] - v[i];
        edges.push_back({v[i], e, Dot(e, e), v[j].y});
    }
    return edges;
}

// Exact distance to a closed polygon, sign by crossing parity (works for concave outlines).
float PolygonDistance(const std::vector<Edge>& edges, Vec2 p) {
    // Distances stay squared until the end, so one square root serves the whole polygon. Starting
    // from the first corner gives the minimum a real candidate; edges must not be empty.
    Vec2 w0 = p - edges[0].v;
    float d = Dot(w0, w0);
    float s = 1;
    for (const Edge& g : edges) {
        Vec2 w = p - g.v;
        // Clamping the projection to 0..1 keeps the nearest point on the side itself, so beyond
        // its ends the corner is what gets measured.
        Vec2 b = w - g.e * std::clamp(Dot(w, g.e) / g.len2, 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // The sign flips for each side that a horizontal ray from p crosses. One end is tested
        // with >= and the other with <, so a corner level with p is not counted twice.
        bool c1 = p.y >= g.v.y, c2 = p.y < g.nextY, c3 = g.e.x * w.y > g.e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Heart of unit scale with its tip at the origin, y up.
float UnitHeart(Vec2 p) {
    // The heart is symmetric, so folding x leaves just the right half to solve.
    p.x = std::abs(p.x);
    // Above the line x + y = 1 the outline is an arc of radius sqrt(2)/4, about 0.354, around
    // (0.25, 0.75). It therefore reaches x = 0.604 and y = 1.104, which is where the spans used by
    // Shape::Heart come from.
    if (p.y + p.x > 1) {
        Vec2 q = p - Vec2{0.25f, 0.75f};
        return std::sqrt(Dot(q, q)) - std::sqrt(2.0f) / 4;
    }
    // Below that line the nearest outline point is either the notch at (0, 1) or the foot (m, m)
    // on the straight side y = x. Points with x < y lie inside and get the negative sign.
    Vec2 a = p - Vec2{0, 1};
    float m = 0.5f * std::max(p.x + p.y, 0.0f);
    Vec2 b = p - Vec2{m, m};
    float sign = p.x - p.y < 0 ? -1.0f : 1.0f;
    return std::sqrt(std::min(Dot(a, a), Dot(b, b))) * sign;
}

Shape WithBounds(std::function<float(Vec2)> f, float x0, float y0, float x1, float y1) {
    return Shape{std::move(f), x0, y0, x1, y1};
}

// std::lround(Clamp01(v) * 255) without the library call: for x in [0, 255] the fraction
// x - trunc(x) is exact, so comparing it with one half rounds halves away from zero the same way.
uint8_t To8(float v) {
    float x = Clamp01(v) * 255;
    // Written as a negated test so that NaN, which fails every comparison, takes the library path
    // and not the integer cast. An ordinary value goes on: 0.5 gives 127.5, which rounds to 128.
    if (!(x >= 0 && x <= 255)) return static_cast<uint8_t>(std::lround(x));
    int i = static_cast<int>(x);
    return static_cast<uint8_t>(i + (x - static_cast<float>(i) >= 0.5f ? 1 : 0));
}

// A single colour everywhere; Fill recognises it and skips the per-pixel call.
struct FlatPaint {
    Color c;
    Color operator()(Vec2, Vec2) const { return c; }
};

// Premultiplied source over destination.
void Over(Color& d, Color s) {
    // Both colours must already be multiplied by their alpha. Half-covered white (0.5, 0.5, 0.5,
    // 0.5) over opaque black gives 0.5 grey with alpha 1.
    float k = 1 - s.a;
    d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

}  // namespace

// ---- shapes ----

Shape Shape::Circle(Vec2 c, float r) {
    return WithBounds([c, r](Vec2 p) { return (p - c).Length() - r; }, c.x - r, c.y - r, c.x + r, c.y + r);
}

Shape Shape::Ellipse(Vec2 c, Vec2 radii) {
    // This is an approximation that is exact on the outline: the point is scaled to a unit circle
    // and the result multiplied by the smaller radius. With radii 40 and 20, a point 10 pixels
    // past the long end reads as 5, so soft edges come out wider there.
    float k = std::min(radii.x, radii.y);
    return WithBounds(
        [c, radii, k](Vec2 p) {
            Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
            return (q.Length() - 1) * k;
        },
        c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y);
}

Shape Shape::Box(float x, float y, float w, float h, float r) {
    // The radius is limited to half the short side, and the inner box shrinks by it before r is
    // subtracted again below, so the outer size stays w by h. A 100 by 40 box asked for radius 30
    // gets 20 and becomes a pill.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    Vec2 c{x + w / 2, y + h / 2}, half{w / 2 - r, h / 2 - r};
    return WithBounds(
        [c, half, r](Vec2 p) {
            Vec2 q{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y};
            Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        x, y, x + w, y + h);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float r) {
    return WithBounds(
        [a, b, r](Vec2 p) {
            Vec2 pa = p - a, ba = b - a;
            float len2 = Dot(ba, ba);
            // When both ends coincide the division is skipped and the capsule becomes a circle.
            float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0;
            return (pa - ba * h).Length() - r;
        },
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
}

Shape Shape::Polygon(std::vector<Vec2> pts) {
    // Needs at least one point, since the bounds start from the first.
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return WithBounds([edges = MakeEdges(pts)](Vec2 p) { return PolygonDistance(edges, p); }, x0, y0, x1, y1);
}

Shape Shape::Star(Vec2 c, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> pts;
    // Outer and inner corners alternate, so five points make ten corners 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        // Point 0 faces up; angles run clockwise on screen.
        float a = (rotationDeg + i * 180.0f / points) * kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return Polygon(std::move(pts));
}

Shape Shape::Heart(Vec2 c, float size) {
    // The unit heart spans about 1.2 across and 1.1 high; centre it on c.
    float s = size / 1.2f;
    // Image y runs down, so the tip lies below c and the distance function flips y. For size 120,
    // s is 100 and the heart runs from 55 pixels above c to 55 below.
    Vec2 tip{c.x, c.y + 0.55f * s};
    return WithBounds([tip, s](Vec2 p) { return UnitHeart({(p.x - tip.x) / s, (tip.y - p.y) / s}) * s; },
                      c.x - size / 2, tip.y - 1.1f * s, c.x + size / 2, tip.y);
}

Shape Shape::Union(const Shape& o) const {
    // The lambda copies both distance functions, so the result does not depend on the operands
    // staying alive. The other operations do the same.
    return WithBounds([a = distance, b = o.distance](Vec2 p) { return std::min(a(p), b(p)); },
                      std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1));
}

Shape Shape::Cut(const Shape& o) const {
    // Negating b swaps its inside and outside. Cutting can only remove area, so this shape's
    // bounds still hold.
    return WithBounds([a = distance, b = o.distance](Vec2 p) { return std::max(a(p), -b(p)); }, x0, y0, x1, y1);
}

Shape Shape::Intersect(const Shape& o) const {
    return WithBounds([a = distance, b = o.distance](Vec2 p) { return std::max(a(p), b(p)); },
                      std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1));
}

Shape Shape::Grow(float amount) const {
    // Shrinking keeps the old bounds, which are loose but still enclose the shape.
    float g = std::max(amount, 0.0f);
    return WithBounds([a = distance, amount](Vec2 p) { return a(p) - amount; }, x0 - g, y0 - g, x1 + g, y1 + g);
}

Shape Shape::Outline(float width) const {
    // The absolute distance makes both sides of the edge positive, so a width of 4 covers 2 pixels
    // inwards and 2 outwards.
    float h = width / 2;
    return WithBounds([a = distance, h](Vec2 p) { return std::abs(a(p)) - h; }, x0 - h, y0 - h, x1 + h, y1 + h);
}

Shape Shape::Offset(Vec2 by) const {
    return WithBounds([a = distance, by](Vec2 p) { return a(p - by); }, x0 + by.x, y0 + by.y, x1 + by.x, y1 + by.y);
}

Shape Shape::Rotate(Vec2 pivot, float degrees) const {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    // The new bounds enclose the four rotated corners, so they can be looser than the shape: a 100
    // pixel square box turned 45 degrees about its centre gets bounds about 141 wide. Paints that
    // use uv stretch over these new bounds.
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
        Vec2 q = RotateAbout(corner, pivot, cs, sn);
        bx0 = std::min(bx0, q.x), by0 = std::min(by0, q.y), bx1 = std::max(bx1, q.x), by1 = std::max(by1, q.y);
    }
    // Sample the unrotated shape at the inversely rotated point.
    return WithBounds([a = distance, pivot, cs, sn](Vec2 p) { return a(RotateAbout(p, pivot, cs, -sn)); }, bx0,
                      by0, bx1, by1);
}

// ---- paint ----

Paint::Paint(Color c) : at(FlatPaint{c}) {}

Paint Paint::Vertical(Color top, Color bottom) {
    Paint p(top);
    // Replacing the FlatPaint set by the constructor makes Fill call this for each covered pixel.
    // uv can fall slightly outside 0..1 in the feathered edge, hence the clamp.
    p.at = [top, bottom](Vec2, Vec2 uv) { return Lerp(top, bottom, Clamp01(uv.y)); };
    return p;
}

Paint Paint::Radial(Vec2 center, float radius, Color inner, Color outer) {
    Paint p(inner);
    // Uses image pixels and ignores uv, so the gradient stays put whatever the bounds of the shape
    // it fills.
    p.at = [=](Vec2 px, Vec2) { return Lerp(inner, outer, Clamp01((px - center).Length() / radius)); };
    return p;
}

// ---- painter ----

Painter::Painter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color{0, 0, 0, 0}) {}

void Painter::Fill(const Shape& shape, const Paint& paint, float feather) {
    // The floor prevents a division by zero in the coverage formula and leaves an almost hard
    // edge.
    feather = std::max(feather, 0.01f);
    float pad = feather + 1;
    int xa = std::max(0, static_cast<int>(std::floor(shape.x0 - pad)));
    int ya = std::max(0, static_cast<int>(std::floor(shape.y0 - pad)));
    int xb = std::min(width_, static_cast<int>(std::ceil(shape.x1 + pad)));
    int yb = std::min(height_, static_cast<int>(std::ceil(shape.y1 + pad)));
    float bw = std::max(shape.x1 - shape.x0, 1e-3f), bh = std::max(shape.y1 - shape.y0, 1e-3f);
    // Most fills are one colour: look it up once instead of calling the paint per pixel.
    const FlatPaint* flat = paint.at.target<FlatPaint>();
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            // Sampling at pixel centres, so pixel 0 is measured at 0.5.
            Vec2 p{x + 0.5f, y + 0.5f};
            // The ramp is centred on the outline: with feather 1, distance -0.5 gives full
            // coverage, 0 gives half and 0.5 gives none.
            float cover = Clamp01(0.5f - shape.distance(p) / feather);
            if (cover <= 0) continue;
            Color c = flat ? flat->c : paint.at(p, {(p.x - shape.x0) / bw, (p.y - shape.y0) / bh});
            float a = Clamp01(c.a) * cover;
            Over(pixels_[static_cast<size_t>(y) * width_ + x], {c.r * a, c.g * a, c.b * a, a});
        }
}

void Painter::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
    // Blur is just a wide feather, so the shadow fades from blur / 2 inside the outline to blur /
    // 2 outside. Draw it before the shape it belongs under, as it composites on top of what is
    // there.
    Fill(shape.Offset(offset), color, blur);
}

void Painter::Erase(const Shape& shape, float feather) {
    feather = std::max(feather, 0.01f);
    float pad = feather + 1;
    int xa = std::max(0, static_cast<int>(std::floor(shape.x0 - pad)));
    int ya = std::max(0, static_cast<int>(std::floor(shape.y0 - pad)));
    int xb = std::min(width_, static_cast<int>(std::ceil(shape.x1 + pad)));
    int yb = std::min(height_, static_cast<int>(std::ceil(shape.y1 + pad)));
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            float cover = Clamp01(0.5f - shape.distance({x + 0.5f, y + 0.5f}) / feather);
            Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
            float k = 1 - cover;
            // Scaling all four channels together keeps the pixel premultiplied, so its straight
            // colour does not change as it fades.
            d = {d.r * k, d.g * k, d.b * k, d.a * k};
        }
}

Color Painter::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    Color c = pixels_[static_cast<size_t>(y) * width_ + x];
    if (c.a <= 0) return {0, 0, 0, 0};
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

std::shared_ptr<SDL_Surface> Painter::ToSurface() const {
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!raw) return nullptr;
    // From here the shared pointer owns the surface and frees it through SDL.
    std::shared_ptr<SDL_Surface> surface(raw, SDL_FreeSurface);

    // Straight colour, with fully transparent pixels taking the average colour of their covered
    // neighbours (two rings deep) so bilinear filtering blends towards the edge colour, not black.
    std::vector<Color> straight(pixels_.size(), Color{0, 0, 0, 0});
    std::vector<uint8_t> known(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        if (c.a > 1e-4f) {
            straight[i] = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
            known[i] = 1;
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        // New pixels are marked in a copy, so a pass reads just those known when it began and
        // spreads by exactly one ring, independent of scan order.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                size_t i = static_cast<size_t>(y) * width_ + x;
                if (known[i]) continue;
                Color sum{0, 0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        size_t j = static_cast<size_t>(ny) * width_ + nx;
                        if (!known[j]) continue;
                        sum = {sum.r + straight[j].r, sum.g + straight[j].g, sum.b + straight[j].b, 0};
                        ++n;
                    }
                if (n == 0) continue;
                // Alpha stays 0, so the borrowed colour is invisible until filtering mixes it with
                // a neighbour.
                straight[i] = {sum.r / n, sum.g / n, sum.b / n, 0};
                next[i] = 1;
            }
        known = std::move(next);
    }

    SDL_LockSurface(raw);
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by pitch, which may exceed width * 4. RGBA32 means bytes in the order
        // R, G, B, A on any endianness.
        auto* row = static_cast<uint8_t*>(raw->pixels) + static_cast<size_t>(y) * raw->pitch;
        for (int x = 0; x < width_; ++x) {
            const Color& c = straight[static_cast<size_t>(y) * width_ + x];
            row[x * 4 + 0] = To8(c.r);
            row[x * 4 + 1] = To8(c.g);
            row[x * 4 + 2] = To8(c.b);
            row[x * 4 + 3] = To8(c.a);
        }
    }
    SDL_UnlockSurface(raw);
    return surface;
}

Sprite Painter::ToSprite(float pixelsPerUnit, Vec2 pivot, SpriteBorder border) const {
    Sprite s;
    // Each call renders a new surface, and image is null if SDL could not create it.
    s.image = ToSurface();
    s.rect = {0, 0, width_, height_};
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    s.border = border;
    return s;
}

}  // namespace engine
