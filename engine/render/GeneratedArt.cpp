/*
 * Draws built-in sprites from shapes and gradients at run time and lists them by name. Each
 * drawing function makes its own Painter, lays fills from back to front, typically shadow, grown
 * outline, body and highlights, and ends in ToSprite. The order of the fills matters, since later
 * ones cover earlier ones. BuiltIns only pairs names with these functions, so nothing is painted
 * until a generator is called.
 */
#include "engine/render/GeneratedArt.h"

#include <cmath>
#include <functional>

#include "engine/render/Painter.h"

namespace engine {

namespace {

// The literal coordinates below are laid out around (64, 64), the middle of a 128 pixel canvas. A
// different kBlockPixels would move kMid and the canvas but not those numbers.
constexpr int kSize = GeneratedArt::kBlockPixels;
constexpr float S = kSize;
constexpr float kPpu = GeneratedArt::kBlockPixels;
constexpr Vec2 kMid{S / 2, S / 2};

// The target colour takes c.a, so the blend changes brightness and leaves alpha alone; t runs from
// 0 (unchanged) to 1 (white, or black in Darken).
Color Lighten(Color c, float t) { return Lerp(c, Color{1, 1, 1, c.a}, t); }
Color Darken(Color c, float t) { return Lerp(c, Color{0, 0, 0, c.a}, t); }
Color Rgb(int r, int g, int b, float a = 1) { return Color::RGBA8(r, g, b).WithAlpha(a); }

const Color kInk = Rgb(22, 20, 34);  // outline of icons
const Color kShadow = Rgb(0, 0, 0, 0.35f);
const Color kWhite{1, 1, 1, 1};
const Color kGold = Rgb(255, 196, 40);

// The name is a key: BlockColor matches it and BuiltIns appends it to "block_" and "disco_". The
// glyph is a function, so its shape is built only when a block is drawn.
struct BlockStyle {
    const char* name;
    Color color;
    std::function<Shape()> glyph;  // centred near kMid, about 60 px across
};

const std::vector<BlockStyle>& BlockStyles() {
    static const std::vector<BlockStyle> styles = {
        {"blue", Rgb(40, 120, 235), [] { return Shape::Circle({64, 66}, 27).Outline(13); }},
        {"red", Rgb(228, 52, 60),
         [] { return Shape::Polygon({{64, 34}, {94, 66}, {64, 98}, {34, 66}}).Grow(1); }},
        {"green", Rgb(60, 184, 76),
         [] { return Shape::Polygon({{64, 40}, {90, 86}, {38, 86}}).Grow(5); }},
        {"yellow", Rgb(250, 200, 30), [] { return Shape::Star({64, 66}, 34, 11, 4); }},
        {"purple", Rgb(150, 70, 215),
         [] { return Shape::Circle({64, 66}, 28).Cut(Shape::Circle({78, 56}, 23)); }},
        {"orange", Rgb(250, 130, 30), [] { return Shape::Box(40, 42, 48, 48, 8); }},
    };
    return styles;
}

// A rounded tile with a darker lip below, a gloss on top and the colour's glyph in the middle.
Sprite Block(const BlockStyle& style) {
    Painter p(kSize, kSize);
    Color c = style.color;
    Shape body = Shape::Box(6, 6, 116, 116, 22);
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(c, 0.45f));
    // The body spans 6 to 122 both ways, this face 10 to 118 across and 9 to 113 down. That leaves
    // 4 pixels at the sides, 3 at the top and 9 below, where the darker body shows as the lip.
    p.Fill(Shape::Box(10, 9, 108, 104, 18), Paint::Vertical(Lighten(c, 0.28f), Darken(c, 0.06f)));
    p.Fill(Shape::Ellipse({64, 28}, {40, 13}), Paint::Vertical(kWhite.WithAlpha(0.38f), kWhite.WithAlpha(0.06f)));
    Shape glyph = style.glyph();
    // A dark copy 3 pixels lower goes first, so the bright glyph on top leaves a rim under it and
    // looks raised.
    p.Fill(glyph.Offset({0, 3}), Darken(c, 0.55f).WithAlpha(0.7f), 2);
    p.Fill(glyph, Paint::Vertical(Lighten(c, 0.85f), Lighten(c, 0.5f)));
    return p.ToSprite(kPpu);
}

// Maps a horizontal drawing onto its vertical twin (x and y swapped).
Vec2 Orient(bool vertical, float x, float y) { return vertical ? Vec2{y, x} : Vec2{x, y}; }

Sprite Rocket(bool vertical) {
    // Only shape coordinates are swapped: the nose tip (122, 64) becomes (64, 122). Gradients,
    // shadow and highlight are not, so both rockets are lit from above.
    auto P = [vertical](float x, float y) { return Orient(vertical, x, y); };
    Painter p(kSize, kSize);
    Color red = Rgb(230, 50, 50);
    Shape noseA = Shape::Polygon({P(94, 46), P(122, 64), P(94, 82)}).Grow(2);
    Shape noseB = Shape::Polygon({P(34, 46), P(6, 64), P(34, 82)}).Grow(2);
    Shape finA = Shape::Polygon({P(50, 48), P(78, 48), P(64, 24)}).Grow(2);
    Shape finB = Shape::Polygon({P(50, 80), P(78, 80), P(64, 104)}).Grow(2);
    Shape body = Shape::Capsule(P(38, 64), P(90, 64), 19);
    // The union gives one shadow and one outline for the whole rocket; outlining each part as it
    // is drawn would put ink across the joints.
    Shape all = noseA.Union(noseB).Union(finA).Union(finB).Union(body);
    p.Shadow(all, {0, 3}, 5, kShadow);
    p.Fill(all.Grow(4), kInk);
    p.Fill(finA.Union(finB), Darken(red, 0.2f));
    p.Fill(noseA.Union(noseB), Paint::Vertical(Lighten(red, 0.25f), Darken(red, 0.15f)));
    p.Fill(body, Paint::Vertical(Rgb(250, 250, 252), Rgb(178, 186, 200)));
    p.Fill(Shape::Circle(kMid, 10), kInk);
    p.Fill(Shape::Circle(kMid, 7), Paint::Vertical(Rgb(120, 210, 255), Rgb(30, 110, 210)));
    p.Fill(Shape::Circle({61, 61}, 2.5f), kWhite.WithAlpha(0.9f));
    return p.ToSprite(kPpu);
}

Sprite Bomb() {
    Painter p(kSize, kSize);
    Shape ball = Shape::Circle({58, 74}, 42);
    // The cap turns about its own centre, (85, 31) for a 22 by 18 box at (74, 22), so it tilts in
    // place.
    Shape cap = Shape::Box(74, 22, 22, 18, 4).Rotate({85, 31}, 40);
    p.Shadow(ball.Union(cap), {0, 3}, 5, kShadow);
    p.Fill(ball.Union(cap).Grow(3), kInk);
    p.Fill(cap, Paint::Vertical(Rgb(150, 150, 160), Rgb(90, 90, 100)));
    p.Fill(ball, Paint::Radial({44, 58}, 60, Rgb(110, 110, 130), Rgb(20, 20, 30)));
    p.Fill(Shape::Ellipse({42, 54}, {13, 8}).Rotate({42, 54}, -35), kWhite.WithAlpha(0.45f), 2);
    p.Fill(Shape::Capsule({92, 26}, {100, 16}, 3), Rgb(200, 160, 100));
    // With its centre at y 13 and a radius of 13 the spark just reaches the top of the canvas; a
    // larger one would be cut off.
    p.Fill(Shape::Star({104, 13}, 13, 5, 8), Rgb(255, 150, 30));
    p.Fill(Shape::Star({104, 13}, 7, 3, 8, 22), Rgb(255, 240, 140));
    return p.ToSprite(kPpu);
}

// A repeatable pseudo-random value from 0 to 1, so a facet keeps its shade from run to run. The
// unsigned casts make negative indices and overflow wrap in a defined way. Hash(0, 0) is 0.
float Hash(int i, int j) {
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// A mirror ball of facets in shades of the block colour.
Sprite Disco(Color c) {
    Painter p(kSize, kSize);
    Vec2 centre{64, 64};
    float r = 52;
    Shape ball = Shape::Circle(centre, r);
    p.Shadow(ball, {0, 3}, 5, kShadow);
    p.Fill(ball.Grow(3), kInk);
    Paint facets(c);
    // Treats each pixel as a point on a sphere facing the viewer, finds its facet by latitude and
    // longitude, and shades the facet by light and hash.
    facets.at = [c, centre, r](Vec2 px, Vec2) {
        float nx = (px.x - centre.x) / r, ny = (px.y - centre.y) / r;
        // Pixels on the rim can lie just outside the radius, where this term drops below 0 and the
        // root would be NaN; the clamp before asin guards the same case.
        float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        float lat = std::asin(std::clamp(ny, -1.0f, 1.0f)), lon = std::atan2(nx, nz);
        // A facet covers 20 degrees. Latitude runs from -90 to 90, so fi runs from -4.5 to 4.5 and
        // the rows from -5 to 4, the first and last being half rows.
        float step = kPi / 9;
        float fi = lat / step, fj = lon / step;
        // A plain cast would put -0.5 and 0.5 both in cell 0 and make a double-width facet through
        // the middle. floor also keeps fi - i between 0 and 1 for the edge test.
        int i = static_cast<int>(std::floor(fi)), j = static_cast<int>(std::floor(fj));
        // The distance to the nearest facet border, 0 on it and at most 0.5 in the middle; below
        // 0.08 the pixel belongs to the dark seam.
        float edge = std::min({fi - i, 1 - (fi - i), fj - j, 1 - (fj - j)});
        // Light grows toward the viewer and toward the upper left, where nx + ny is smallest. At
        // the centre (nz 1, nx and ny 0) it is 0.35 + 0.65 * 0.83, about 0.89.
        float light = 0.35f + 0.65f * (0.5f * nz + 0.5f * (1 - (nx + ny + 1) / 3));
        float shade = light * (0.6f + 0.4f * Hash(i, j));
        // 0.5 is the neutral point: shade 0.8 lightens by 0.42, shade 0.3 darkens by 0.24.
        Color face = shade > 0.5f ? Lighten(c, (shade - 0.5f) * 1.4f) : Darken(c, (0.5f - shade) * 1.2f);
        return edge < 0.08f ? Darken(c, 0.55f) : face;
    };
    p.Fill(ball, facets);
    p.Fill(Shape::Star({42, 40}, 16, 3, 4), kWhite.WithAlpha(0.95f));
    p.Fill(Shape::Circle({42, 40}, 5), kWhite);
    return p.ToSprite(kPpu);
}

Sprite Coin() {
    Painter p(kSize, kSize);
    Shape rim = Shape::Circle(kMid, 56);
    p.Shadow(rim, {0, 3}, 5, kShadow);
    p.Fill(rim.Grow(3), Rgb(120, 70, 10));
    p.Fill(rim, Paint::Vertical(Rgb(255, 220, 90), Rgb(220, 140, 20)));
    // This gradient runs opposite to the rim's, dark at the top, so the 4 pixel ring left by the
    // next circle reads as a step down into the coin.
    p.Fill(Shape::Circle(kMid, 42), Paint::Vertical(Rgb(230, 150, 20), Rgb(255, 215, 80)));
    p.Fill(Shape::Circle(kMid, 38), Paint::Vertical(Rgb(255, 226, 110), Rgb(245, 176, 40)));
    Shape star = Shape::Star({64, 66}, 26, 11, 5);
    p.Fill(star.Offset({0, 2}), Rgb(170, 100, 10, 0.8f), 2);
    p.Fill(star, Rgb(255, 240, 170));
    p.Fill(Shape::Ellipse({44, 32}, {14, 6}).Rotate({44, 32}, -30), kWhite.WithAlpha(0.5f), 2);
    return p.ToSprite(kPpu);
}

Sprite Heart() {
    Painter p(kSize, kSize);
    Shape heart = Shape::Heart({64, 66}, 108);
    p.Shadow(heart, {0, 3}, 5, kShadow);
    p.Fill(heart.Grow(4), Rgb(90, 10, 25));
    p.Fill(heart, Paint::Vertical(Rgb(255, 90, 110), Rgb(200, 20, 50)));
    p.Fill(Shape::Ellipse({40, 40}, {13, 8}).Rotate({40, 40}, -40), kWhite.WithAlpha(0.55f), 2);
    return p.ToSprite(kPpu);
}

Sprite StarIcon(bool filled) {
    Painter p(kSize, kSize);
    // Both variants share this shape and its 4 pixel outline, so a filled star fits exactly over
    // an empty one.
    Shape star = Shape::Star({64, 68}, 60, 27, 5);
    if (filled) {
        p.Shadow(star, {0, 3}, 5, kShadow);
        p.Fill(star.Grow(4), Rgb(150, 80, 0));
        p.Fill(star, Paint::Vertical(Rgb(255, 230, 90), Rgb(250, 150, 10)));
        p.Fill(Shape::Star({64, 68}, 34, 15, 5), Paint::Vertical(Rgb(255, 245, 170), Rgb(255, 200, 50)), 2);
    } else {
        p.Fill(star.Grow(4), Rgb(30, 32, 50, 0.9f));
        p.Fill(star, Paint::Vertical(Rgb(90, 96, 120), Rgb(60, 64, 84)));
        p.Fill(star.Grow(-7).Outline(3), Rgb(120, 126, 150, 0.8f));
    }
    return p.ToSprite(kPpu);
}

Sprite Crown() {
    Painter p(kSize, kSize);
    Shape body = Shape::Polygon({{16, 100}, {12, 40}, {42, 66}, {64, 28}, {86, 66}, {116, 40}, {112, 100}}).Grow(2);
    Shape band = Shape::Box(14, 90, 100, 18, 5);
    Shape all = body.Union(band);
    p.Shadow(all, {0, 3}, 5, kShadow);
    p.Fill(all.Grow(4), Rgb(120, 70, 0));
    p.Fill(body, Paint::Vertical(Rgb(255, 230, 90), Rgb(240, 150, 20)));
    p.Fill(band, Paint::Vertical(Rgb(250, 180, 40), Rgb(200, 110, 10)));
    // These centres follow the three peaks of the body polygon and have to move with them.
    for (Vec2 tip : {Vec2{12, 38}, Vec2{64, 24}, Vec2{116, 38}}) {
        p.Fill(Shape::Circle(tip, 10), Rgb(120, 70, 0));
        p.Fill(Shape::Circle(tip, 7), kGold);
    }
    p.Fill(Shape::Circle({64, 99}, 6), Rgb(230, 40, 70));
    p.Fill(Shape::Circle({36, 99}, 5), Rgb(40, 160, 240));
    p.Fill(Shape::Circle({92, 99}, 5), Rgb(40, 200, 90));
    return p.ToSprite(kPpu);
}

Sprite Lock() {
    Painter p(kSize, kSize);
    // Outline turns the rounded box into a closed ring and the intersection keeps y 0 to 64 of it,
    // an upside-down U. The lock body starts at y 56 and is painted later, so it hides the cut
    // ends.
    Shape shackle = Shape::Box(38, 12, 52, 80, 26).Outline(13).Intersect(Shape::Box(0, 0, S, 64));
    Shape body = Shape::Box(22, 56, 84, 62, 14);
    p.Shadow(shackle.Union(body), {0, 3}, 5, kShadow);
    p.Fill(shackle.Union(body).Grow(4), kInk);
    p.Fill(shackle, Paint::Vertical(Rgb(220, 225, 235), Rgb(140, 148, 165)));
    p.Fill(body, Paint::Vertical(Rgb(255, 215, 80), Rgb(220, 140, 20)));
    Shape keyhole = Shape::Circle({64, 80}, 9).Union(Shape::Polygon({{58, 84}, {70, 84}, {67, 104}, {61, 104}}));
    p.Fill(keyhole, Rgb(70, 40, 10));
    return p.ToSprite(kPpu);
}

Sprite Gear() {
    Painter p(kSize, kSize);
    Shape gear = Shape::Circle(kMid, 40);
    // Before turning, a tooth spans y 6 to 36 while the disc's top edge is at y 24, so a 12 pixel
    // overlap joins them. Eight steps of 45 degrees close the circle.
    for (int i = 0; i < 8; ++i) gear = gear.Union(Shape::Box(54, 6, 20, 30, 5).Rotate(kMid, i * 45.0f));
    // The hole is cut before the outline is grown, so the ink also lines the inside of the hole.
    gear = gear.Cut(Shape::Circle(kMid, 15));
    p.Shadow(gear, {0, 3}, 5, kShadow);
    p.Fill(gear.Grow(4), kInk);
    p.Fill(gear, Paint::Vertical(Rgb(225, 230, 240), Rgb(130, 140, 160)));
    p.Fill(Shape::Circle(kMid, 28).Outline(4), Rgb(110, 118, 138, 0.8f));
    return p.ToSprite(kPpu);
}

// A round button face of this colour, for the small icon buttons.
void RoundFace(Painter& p, Color c) {
    // Callers paint their symbol after this, since the face covers the middle of the canvas.
    Shape face = Shape::Circle(kMid, 56);
    p.Shadow(face, {0, 3}, 5, kShadow);
    p.Fill(face.Grow(3), Darken(c, 0.55f));
    p.Fill(face, Paint::Vertical(Lighten(c, 0.25f), Darken(c, 0.1f)));
    p.Fill(Shape::Ellipse({64, 30}, {34, 12}), kWhite.WithAlpha(0.25f), 2);
}

Sprite Close() {
    Painter p(kSize, kSize);
    RoundFace(p, Rgb(228, 60, 60));
    Shape x = Shape::Capsule({42, 42}, {86, 86}, 10).Union(Shape::Capsule({86, 42}, {42, 86}, 10));
    p.Fill(x.Offset({0, 3}), Rgb(110, 10, 10, 0.6f), 2);
    p.Fill(x, kWhite);
    return p.ToSprite(kPpu);
}

Sprite Plus() {
    Painter p(kSize, kSize);
    RoundFace(p, Rgb(70, 190, 80));
    Shape plus = Shape::Capsule({64, 36}, {64, 92}, 11).Union(Shape::Capsule({36, 64}, {92, 64}, 11));
    p.Fill(plus.Offset({0, 3}), Rgb(10, 80, 20, 0.6f), 2);
    p.Fill(plus, kWhite);
    return p.ToSprite(kPpu);
}

Sprite Arrow(bool right) {
    // Mirrors about the canvas middle, so the tip at 112 lands on 16 for the left arrow. The
    // mirrored points run the other way round, and Polygon must accept either order.
    auto X = [right](float x) { return right ? x : S - x; };
    Painter p(kSize, kSize);
    Shape arrow = Shape::Polygon({{X(16), 52}, {X(66), 52}, {X(66), 24}, {X(112), 64}, {X(66), 104}, {X(66), 76},
                                  {X(16), 76}})
                      .Grow(3);
    p.Shadow(arrow, {0, 3}, 5, kShadow);
    p.Fill(arrow.Grow(4), kInk);
    p.Fill(arrow, Paint::Vertical(kWhite, Rgb(200, 206, 220)));
    return p.ToSprite(kPpu);
}

Sprite Check() {
    Painter p(kSize, kSize);
    Shape check = Shape::Capsule({26, 66}, {52, 94}, 12).Union(Shape::Capsule({52, 94}, {104, 34}, 12));
    p.Shadow(check, {0, 3}, 5, kShadow);
    p.Fill(check.Grow(4), Rgb(10, 70, 20));
    p.Fill(check, Paint::Vertical(Rgb(130, 235, 110), Rgb(40, 170, 60)));
    return p.ToSprite(kPpu);
}

Sprite Hammer() {
    Painter p(kSize, kSize);
    Shape head = Shape::Box(26, 14, 76, 34, 6);
    Shape handle = Shape::Box(55, 44, 18, 74, 7);
    // The parts are painted separately below and must use this same pivot and angle to stay on the
    // outline. The head goes last and covers their 4 pixel overlap.
    Shape all = head.Union(handle).Rotate(kMid, 35);
    p.Shadow(all, {0, 3}, 5, kShadow);
    p.Fill(all.Grow(4), kInk);
    p.Fill(handle.Rotate(kMid, 35), Paint::Vertical(Rgb(200, 130, 70), Rgb(130, 75, 35)));
    p.Fill(head.Rotate(kMid, 35), Paint::Vertical(Rgb(220, 225, 235), Rgb(120, 128, 145)));
    return p.ToSprite(kPpu);
}

Sprite Anvil() {
    Painter p(kSize, kSize);
    Shape top = Shape::Box(34, 30, 80, 24, 4).Union(Shape::Polygon({{36, 30}, {36, 54}, {6, 34}}));
    // The waist spans y 52 to 80, the top ends at 54 and the base starts at 78: 2 pixels of
    // overlap keep gaps from opening.
    Shape waist = Shape::Box(50, 52, 36, 28);
    Shape base = Shape::Polygon({{28, 100}, {108, 100}, {94, 78}, {42, 78}}).Union(Shape::Box(24, 96, 88, 16, 4));
    Shape all = top.Union(waist).Union(base);
    p.Shadow(all, {0, 3}, 5, kShadow);
    p.Fill(all.Grow(4), kInk);
    p.Fill(all, Paint::Vertical(Rgb(150, 160, 180), Rgb(60, 66, 82)));
    p.Fill(Shape::Box(38, 32, 72, 5, 2), kWhite.WithAlpha(0.35f));
    return p.ToSprite(kPpu);
}

Sprite Glove() {
    Painter p(kSize, kSize);
    Shape fist = Shape::Ellipse({68, 52}, {40, 38}).Union(Shape::Box(34, 50, 66, 44, 16));
    Shape thumb = Shape::Ellipse({32, 66}, {15, 22}).Rotate({32, 66}, -15);
    Shape cuff = Shape::Box(38, 88, 58, 28, 6);
    Shape all = fist.Union(thumb).Union(cuff);
    p.Shadow(all, {0, 3}, 5, kShadow);
    p.Fill(all.Grow(4), Rgb(80, 10, 15));
    p.Fill(fist.Union(thumb), Paint::Vertical(Rgb(255, 90, 80), Rgb(190, 25, 30)));
    // Fist and thumb share one fill and would merge; this draws the thumb's edge only where it
    // crosses the fist.
    p.Fill(thumb.Outline(3).Intersect(fist.Grow(2)), Rgb(140, 15, 20));
    p.Fill(cuff, Paint::Vertical(kWhite, Rgb(200, 205, 215)));
    p.Fill(Shape::Ellipse({56, 30}, {16, 7}).Rotate({56, 30}, -15), kWhite.WithAlpha(0.45f), 2);
    return p.ToSprite(kPpu);
}

Sprite Dice() {
    Painter p(kSize, kSize);
    Shape die = Shape::Box(14, 14, 100, 100, 22);
    p.Shadow(die, {0, 3}, 5, kShadow);
    p.Fill(die.Grow(4), kInk);
    p.Fill(die, Paint::Vertical(kWhite, Rgb(205, 210, 224)));
    for (Vec2 pip : {Vec2{40, 40}, Vec2{88, 40}, Vec2{64, 64}, Vec2{40, 88}, Vec2{88, 88}})
        p.Fill(Shape::Circle(pip, 10), Paint::Vertical(Rgb(60, 60, 80), Rgb(20, 20, 30)));
    return p.ToSprite(kPpu);
}

Sprite Crate() {
    Painter p(kSize, kSize);
    Color wood = Rgb(196, 132, 66);
    Shape outer = Shape::Box(8, 8, 112, 112, 10);
    p.Shadow(outer, {0, 3}, 5, kShadow);
    p.Fill(outer.Grow(3), Rgb(70, 40, 15));
    p.Fill(outer, Paint::Vertical(Lighten(wood, 0.15f), Darken(wood, 0.1f)));
    p.Fill(Shape::Box(24, 24, 80, 80, 4), Paint::Vertical(Darken(wood, 0.25f), Darken(wood, 0.4f)));
    for (float y : {44.0f, 64.0f, 84.0f}) p.Fill(Shape::Box(24, y - 1, 80, 2), Darken(wood, 0.55f));
    p.Fill(Shape::Capsule({30, 98}, {98, 30}, 9), Rgb(70, 40, 15));
    p.Fill(Shape::Capsule({30, 98}, {98, 30}, 7), Paint::Vertical(Lighten(wood, 0.2f), wood));
    // 16 and 112 are the middles of the frame, which runs from 8 to 24 and from 104 to 120.
    for (Vec2 n : {Vec2{16, 16}, Vec2{112, 16}, Vec2{16, 112}, Vec2{112, 112}}) p.Fill(Shape::Circle(n, 4), Rgb(90, 90, 100));
    return p.ToSprite(kPpu);
}

Sprite Panel() {
    Painter p(96, 96);
    Shape panel = Shape::Box(2, 2, 92, 92, 26);
    p.Fill(panel, Rgb(12, 16, 34, 0.96f));
    // Inset by 3 pixels with a radius 3 smaller (23 for 26), which keeps the border equally wide
    // round the corners.
    p.Fill(Shape::Box(5, 5, 86, 86, 23), Paint::Vertical(Rgb(46, 56, 100), Rgb(30, 36, 70)));
    p.Fill(Shape::Box(5, 5, 86, 86, 23).Outline(2), Rgb(110, 130, 200, 0.6f));
    // The rounded corner ends 28 pixels in (2 + 26), within the 32 passed for each side; a larger
    // radius needs larger values.
    return p.ToSprite(kPpu, {0.5f, 0.5f}, {32, 32, 32, 32});
}

Sprite Button(Color c) {
    Painter p(160, 96);
    // The lip ends at y 92 and the face at 82, so 10 pixels of darker colour show below the face.
    Shape lip = Shape::Box(4, 10, 152, 82, 30);
    Shape face = Shape::Box(4, 4, 152, 78, 30);
    p.Fill(lip.Grow(2), Darken(c, 0.65f));
    p.Fill(lip, Darken(c, 0.35f));
    p.Fill(face, Paint::Vertical(Lighten(c, 0.25f), c));
    p.Fill(Shape::Box(16, 10, 128, 26, 13), kWhite.WithAlpha(0.22f), 2);
    return p.ToSprite(kPpu, {0.5f, 0.5f}, {38, 38, 38, 38});
}

Sprite Bar(bool fill) {
    Painter p(64, 32);
    Shape bar = Shape::Box(0, 0, 64, 32, 16);
    if (fill) {
        p.Fill(bar, Paint::Vertical(Rgb(150, 240, 90), Rgb(50, 170, 40)));
        p.Fill(Shape::Box(8, 4, 48, 9, 4.5f), kWhite.WithAlpha(0.35f), 2);
    } else {
        p.Fill(bar, Rgb(10, 12, 26, 0.9f));
        p.Fill(Shape::Box(2, 2, 60, 28, 14), Paint::Vertical(Rgb(26, 30, 52), Rgb(44, 50, 80)));
    }
    // 15 above and below leaves 2 of the 32 rows between them; 16 would leave none.
    return p.ToSprite(kPpu, {0.5f, 0.5f}, {16, 15, 16, 15});
}

Sprite White() {
    Painter p(16, 16);
    // The box overshoots the 16 pixel canvas by 4 on each side, so no pixel lies on an edge and
    // each is fully white.
    p.Fill(Shape::Box(-4, -4, 24, 24), kWhite);
    return p.ToSprite(16);
}

Sprite Circle() {
    Painter p(kSize, kSize);
    p.Fill(Shape::Circle(kMid, 62), kWhite);
    return p.ToSprite(kPpu);
}

Sprite CellBackground() {
    Painter p(kSize, kSize);
    // 3 pixels stay free on each side, so cells laid edge to edge show a 6 pixel gap.
    p.Fill(Shape::Box(3, 3, 122, 122, 16), Rgb(26, 34, 66, 0.85f));
    p.Fill(Shape::Box(7, 7, 114, 114, 13), Paint::Vertical(Rgb(48, 60, 104, 0.9f), Rgb(38, 48, 88, 0.9f)));
    return p.ToSprite(kPpu);
}

Sprite Dot() {
    Painter p(32, 32);
    // The glow reaches alpha 0 at radius 16, the edge of the canvas, so no border shows. It fades
    // to transparent white, which keeps the tint from darkening on the way out.
    p.Fill(Shape::Circle({16, 16}, 16), Paint::Radial({16, 16}, 16, kWhite, kWhite.WithAlpha(0)), 1);
    p.Fill(Shape::Circle({16, 16}, 7), kWhite, 4);
    return p.ToSprite(kPpu);
}

// A light beam fanning out from its pivot at the bottom centre, fading along its length.
Sprite Ray() {
    Painter p(64, 256);
    // The tip at (32, 256) is the bottom middle and also the pivot given below, so turning the
    // sprite swings the beam about its source. The wide end at y 0 is the transparent one.
    Shape wedge = Shape::Polygon({{32, 256}, {0, 0}, {64, 0}});
    p.Fill(wedge, Paint::Vertical(kWhite.WithAlpha(0), kWhite.WithAlpha(0.9f)), 2);
    return p.ToSprite(kPpu, {0.5f, 0});
}

}  // namespace

Color GeneratedArt::BlockColor(std::string_view colour) {
    for (auto& s : BlockStyles())
        if (colour == s.name) return s.color;
    // An unknown name gives white; the match is exact and case-sensitive.
    return {1, 1, 1, 1};
}

std::vector<std::pair<std::string, SpriteAtlas::Generator>> GeneratedArt::BuiltIns() {
    std::vector<std::pair<std::string, SpriteAtlas::Generator>> out;
    for (const BlockStyle& style : BlockStyles()) {
        // Captures a reference into the static style table, which is built once and lives until
        // the program ends, so the generator may run long after this function returns.
        out.emplace_back(std::string("block_") + style.name, [&style] { return Block(style); });
        out.emplace_back(std::string("disco_") + style.name, [c = style.color] { return Disco(c); });
    }
    // Functions with a parameter are wrapped in lambdas that fix it. The strings are what callers
    // see and need not match the function: "box" is drawn by Crate.
    out.emplace_back("rocket_h", [] { return Rocket(false); });
    out.emplace_back("rocket_v", [] { return Rocket(true); });
    out.emplace_back("bomb", Bomb);
    out.emplace_back("coin", Coin);
    out.emplace_back("heart", Heart);
    out.emplace_back("star", [] { return StarIcon(true); });
    out.emplace_back("star_empty", [] { return StarIcon(false); });
    out.emplace_back("crown", Crown);
    out.emplace_back("lock", Lock);
    out.emplace_back("gear", Gear);
    out.emplace_back("close", Close);
    out.emplace_back("arrow_left", [] { return Arrow(false); });
    out.emplace_back("arrow_right", [] { return Arrow(true); });
    out.emplace_back("check", Check);
    out.emplace_back("plus", Plus);
    out.emplace_back("hammer", Hammer);
    out.emplace_back("anvil", Anvil);
    out.emplace_back("glove", Glove);
    out.emplace_back("dice", Dice);
    out.emplace_back("box", Crate);
    out.emplace_back("panel", Panel);
    out.emplace_back("button_green", [] { return Button(Rgb(70, 185, 75)); });
    out.emplace_back("button_blue", [] { return Button(Rgb(40, 130, 230)); });
    out.emplace_back("button_red", [] { return Button(Rgb(225, 60, 55)); });
    out.emplace_back("button_grey", [] { return Button(Rgb(120, 128, 145)); });
    out.emplace_back("bar_bg", [] { return Bar(false); });
    out.emplace_back("bar_fill", [] { return Bar(true); });
    out.emplace_back("white", White);
    out.emplace_back("circle", Circle);
    out.emplace_back("cell_bg", CellBackground);
    out.emplace_back("dot", Dot);
    out.emplace_back("ray", Ray);
    return out;
}

}  // namespace engine
