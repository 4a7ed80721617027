/*
 * Paints the obstacles, the serial lamp frame and the cage contents as sprites in code, and
 * registers each under a name. RegisterSprites is the way in: it pairs names, some of them built
 * by the small name functions, with the drawing functions. A drawing function fills shapes on a
 * square canvas from back to front, so the order of its calls decides what covers what, and
 * returns the result as a sprite. The coordinates put y = 0 at the top, the reverse of the board's
 * rows.
 */
#include "game/board/pieces/obstacles/ObstacleArt.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/render/GeneratedArt.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "game/board/PieceArt.h"

namespace Quorvel {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Shape;
using engine::Sprite;
using engine::Vec2;

namespace {

using namespace PieceArt;

const Color kWood = Rgb(186, 122, 64);
const Color kIron = Rgb(128, 138, 152);
const Color kHoney = Rgb(246, 178, 36);

// A negative colour means a plain, uncoloured piece. Other values index kBlockColours directly, so
// they must stay within it.
Color ColourOf(int colour) {
    return colour < 0 ? Rgb(236, 236, 244)
                      : engine::GeneratedArt::BlockColor(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
}

// The mark of a block colour, about `r` pixels in radius around c, as the blocks carry it.
Shape ColourMark(int colour, Vec2 c, float r) {
    // Each colour has a mark of its own shape, so the form tells them apart as well: ring,
    // diamond, triangle, four-pointed star, crescent, and a rounded square for 5 and anything
    // else.
    switch (colour) {
        case 0: return Shape::Circle(c, r * 0.8f).Outline(r * 0.4f);
        case 1: return Shape::Polygon({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}});
        case 2: return Shape::Polygon({{c.x, c.y - r}, {c.x + r, c.y + r * 0.8f}, {c.x - r, c.y + r * 0.8f}});
        case 3: return Shape::Star(c, r * 1.1f, r * 0.38f, 4);
        case 4: return Shape::Circle(c, r).Cut(Shape::Circle({c.x + r * 0.5f, c.y - r * 0.35f}, r * 0.8f));
        default: return Shape::Box(c.x - r * 0.8f, c.y - r * 0.8f, r * 1.6f, r * 1.6f, r * 0.2f);
    }
}

void Mark(Painter& p, int colour, Vec2 c, float r, Color base) {
    // Plain pieces carry no mark, so callers can pass their colour without testing it first.
    if (colour < 0) return;
    const Shape m = ColourMark(colour, c, r);
    p.Fill(m.Grow(2), Darken(base, 0.5f).WithAlpha(0.8f));
    p.Fill(m, Lighten(base, 0.8f));
}

Sprite BalloonSprite(int colour) {
    Painter p(kPx, kPx);
    const Color c = ColourOf(colour);
    const Shape body = Shape::Ellipse({64, 52}, {38, 44});
    // String and knot come before the body, which reaches down to y = 52 + 44 = 96 and so hides
    // the knot's tip at y = 90.
    p.Fill(Shape::Capsule({64, 96}, {60, 124}, 2), Darken(c, 0.5f));
    p.Fill(Shape::Polygon({{56, 100}, {72, 100}, {64, 90}}), Darken(c, 0.25f));
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(c, 0.35f));
    // Shrinking the body by 4 leaves a rim of that width from the darker fill before it; several
    // other sprites here get their edge the same way.
    p.Fill(body.Grow(-4), Paint::Radial({52, 38}, 50, Lighten(c, 0.35f), c));
    p.Fill(Shape::Ellipse({48, 30}, {10, 14}).Rotate({48, 30}, -25), kWhite.WithAlpha(0.55f));
    Mark(p, colour, {64, 58}, 15, c);
    return p.ToSprite(kPpu);
}

// A crate: frame, planks and cross brace; coloured crates are painted and carry their mark.
Sprite BoxSprite(int colour) {
    Painter p(kPx, kPx);
    const Color c = colour < 0 ? kWood : Lighten(ColourOf(colour), 0.05f);
    const Shape body = Shape::Box(8, 8, 112, 112, 10);
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(c, 0.45f));
    p.Fill(Shape::Box(14, 14, 100, 100, 6), Paint::Vertical(Lighten(c, 0.2f), Darken(c, 0.1f)));
    for (float y : {40.0f, 64.0f, 88.0f}) p.Fill(Shape::Box(14, y - 1.5f, 100, 3), Darken(c, 0.3f));
    // The same diagonal twice, with radius 7 and then 4, leaves a dark edge of 3 on either side of
    // the brace.
    p.Fill(Shape::Capsule({22, 106}, {106, 22}, 7), Darken(c, 0.2f));
    p.Fill(Shape::Capsule({22, 106}, {106, 22}, 4), Lighten(c, 0.1f));
    Mark(p, colour, {64, 64}, 20, c);
    return p.ToSprite(kPpu);
}

// Layer `step` of a crate that takes `steps` hits: the outer layers are banded with iron, the
// last one is a bare, cracked crate, so a player sees how many hits are left.
Sprite StepBoxSprite(int steps, int step) {
    Painter p(kPx, kPx);
    const int left = steps - step;  // hits still needed, this one included
    // The look depends on the hits left and not on the crate's total: step 1 of 3 and step 0 of 2
    // both have 2 left and give the same picture.
    const Color c = left >= 3 ? Rgb(150, 96, 52) : left == 2 ? Rgb(176, 116, 62) : Rgb(204, 148, 86);
    const Shape body = Shape::Box(8, 8, 112, 112, 10);
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(c, 0.5f));
    p.Fill(Shape::Box(14, 14, 100, 100, 6), Paint::Vertical(Lighten(c, 0.15f), Darken(c, 0.1f)));
    for (float y : {46.0f, 82.0f}) p.Fill(Shape::Box(14, y - 1.5f, 100, 3), Darken(c, 0.3f));
    if (left >= 2) {
        // Iron bands, one per extra hit, with rivets.
        const float xs[2] = {34, 94};
        // With 3 left both bands are drawn, with 2 just the one at x = 34. The bound of 2 matches
        // the size of xs and keeps a higher count from reading past it.
        for (int b = 0; b < left - 1 && b < 2; ++b) {
            p.Fill(Shape::Box(xs[b] - 8, 10, 16, 108, 3), kIron);
            p.Fill(Shape::Box(xs[b] - 5, 12, 10, 104, 2), Lighten(kIron, 0.3f));
            for (float y : {24.0f, 64.0f, 104.0f}) p.Fill(Shape::Circle({xs[b], y}, 3.5f), Darken(kIron, 0.4f));
        }
    } else {
        p.Fill(Shape::Capsule({40, 20}, {56, 50}, 2.5f).Union(Shape::Capsule({56, 50}, {48, 78}, 2.5f)), Darken(c, 0.55f));
        p.Fill(Shape::Capsule({92, 96}, {76, 108}, 2.5f), Darken(c, 0.55f));
    }
    return p.ToSprite(kPpu);
}

Sprite CherrySprite() {
    Painter p(kPx, kPx);
    const Color c = Rgb(206, 24, 48);
    p.Fill(Shape::Capsule({44, 78}, {66, 26}, 3).Union(Shape::Capsule({86, 82}, {66, 26}, 3)), Rgb(86, 120, 40));
    p.Fill(Shape::Ellipse({80, 28}, {16, 8}).Rotate({80, 28}, -20), Rgb(88, 170, 60));
    for (Vec2 at : {Vec2{42, 88}, Vec2{86, 92}}) {
        const Shape cherry = Shape::Circle(at, 24);
        p.Shadow(cherry, {0, 3}, 4, kShadow);
        p.Fill(cherry, Darken(c, 0.3f));
        p.Fill(cherry.Grow(-3), Paint::Radial({at.x - 8, at.y - 8}, 30, Lighten(c, 0.35f), c));
        p.Fill(Shape::Ellipse({at.x - 9, at.y - 9}, {5, 7}), kWhite.WithAlpha(0.6f));
    }
    return p.ToSprite(kPpu);
}

// Honey spread over the cell, dripping at the bottom.
Sprite HoneySprite() {
    Painter p(kPx, kPx);
    // Body and drips are joined into one shape before painting, so the shadow and the dark rim
    // follow the whole outline with no seam where a drip begins.
    Shape blob = Shape::Box(6, 6, 116, 100, 28)
                     .Union(Shape::Capsule({30, 90}, {30, 116}, 9))
                     .Union(Shape::Capsule({70, 96}, {70, 122}, 11))
                     .Union(Shape::Capsule({100, 92}, {100, 108}, 7));
    p.Shadow(blob, {0, 3}, 5, kShadow);
    p.Fill(blob, Darken(kHoney, 0.25f).WithAlpha(0.95f));
    p.Fill(blob.Grow(-5), Paint::Radial({50, 40}, 90, Lighten(kHoney, 0.35f), kHoney));
    p.Fill(Shape::Ellipse({40, 30}, {18, 8}).Rotate({40, 30}, -15), kWhite.WithAlpha(0.5f));
    return p.ToSprite(kPpu);
}

Sprite EggSprite(int colour) {
    Painter p(kPx, kPx);
    // A plain egg is cream with speckles; a coloured one has the mark instead.
    const Color c = colour < 0 ? Rgb(246, 238, 220) : Lighten(ColourOf(colour), 0.15f);
    const Shape egg = Shape::Ellipse({64, 68}, {40, 50});
    p.Shadow(egg, {0, 3}, 5, kShadow);
    p.Fill(egg, Darken(c, 0.35f));
    p.Fill(egg.Grow(-4), Paint::Radial({52, 48}, 70, Lighten(c, 0.5f), c));
    if (colour < 0)
        for (Vec2 s : {Vec2{50, 60}, Vec2{78, 84}, Vec2{72, 46}, Vec2{48, 92}}) p.Fill(Shape::Circle(s, 4), Rgb(196, 170, 130));
    Mark(p, colour, {64, 72}, 17, c);
    return p.ToSprite(kPpu);
}

Sprite LampSprite(bool serial) {
    Painter p(kPx, kPx);
    const Color base = serial ? Rgb(84, 64, 140) : Rgb(90, 96, 116);
    p.Fill(Shape::Box(40, 90, 48, 26, 6), Darken(base, 0.2f));
    p.Fill(Shape::Box(44, 94, 40, 6, 3), Lighten(base, 0.3f));
    const Shape bulb = Shape::Circle({64, 56}, 34);
    p.Shadow(bulb, {0, 3}, 5, kShadow);
    p.Fill(bulb, Rgb(70, 74, 90));
    p.Fill(bulb.Grow(-4), Paint::Radial({54, 44}, 40, Rgb(176, 184, 204), Rgb(110, 116, 136)));
    p.Fill(Shape::Capsule({54, 64}, {64, 50}, 2.5f).Union(Shape::Capsule({64, 50}, {74, 64}, 2.5f)), Rgb(60, 60, 70));
    return p.ToSprite(kPpu);
}

// The bulb lit: drawn over the dark lamp.
Sprite LampGlowSprite() {
    Painter p(kPx, kPx);
    // The halo fades to alpha 0 at its own radius of 60, so it has no visible edge. The disc after
    // it has radius 30, the same as the inner glass in LampSprite (34 - 4), and the filament uses
    // the same points, so the two sprites line up and have to be changed together.
    p.Fill(Shape::Circle({64, 56}, 60), Paint::Radial({64, 56}, 60, Rgb(255, 240, 150, 0.8f), Rgb(255, 220, 80, 0)));
    p.Fill(Shape::Circle({64, 56}, 30), Paint::Radial({56, 46}, 36, Rgb(255, 255, 230), Rgb(255, 208, 60)));
    p.Fill(Shape::Capsule({54, 64}, {64, 50}, 2.5f).Union(Shape::Capsule({64, 50}, {74, 64}, 2.5f)), Rgb(255, 150, 40));
    return p.ToSprite(kPpu);
}

// A piece of the serial lamps' shared frame, drawn on the whole cell: lines along the named edge
// sections, so neighbouring lamps join into one outline.
Sprite FrameSprite(const std::function<Shape()>& shape, bool background) {
    Painter p(kPx, kPx);
    const Shape s = shape();
    if (background) {
        p.Fill(s, Rgb(56, 40, 104, 0.85f), 0);
    } else {
        // The wider dark copy goes underneath and shows as an edge around the line.
        p.Fill(s.Grow(2), Rgb(12, 10, 30, 0.6f), 2);
        p.Fill(s, Rgb(255, 214, 90));
    }
    return p.ToSprite(kPpu);
}

// The frame pieces take their places from these four values, so that their lines meet. A corner's
// radius is kC - kE = 14, which puts the top of its curve at 22 - 14 = 8, the height of the
// straight lines.
constexpr float kE = 8;    // frame line distance from the cell edge
constexpr float kC = 22;   // centre of a corner's curve, from the cell edge
constexpr float kW = 4;    // half the line width
constexpr float kM = kPx / 2.0f;

Shape HLine(float x0, float x1, float y) { return Shape::Capsule({x0, y}, {x1, y}, kW); }
Shape VLine(float y0, float y1, float x) { return Shape::Capsule({x, y0}, {x, y1}, kW); }
// An outer corner: a quarter circle about `centre` with the straight lines on to the middles of
// its two sides, so two corners close a side between them.
Shape Corner(Vec2 centre) {
    // The signs point from the centre to the cell corner it belongs to: a centre left of and above
    // the middle gives -1 and -1, the top left.
    const float sx = centre.x < kM ? -1.0f : 1.0f, sy = centre.y < kM ? -1.0f : 1.0f;
    const float r = kC - kE;
    // Cuts the full ring down to the quarter facing the cell corner, a box of kC by kC. On the
    // left and top the box starts at 0, on the right and bottom at the centre.
    const Shape arc = Shape::Circle(centre, r).Outline(2 * kW).Intersect(
        Shape::Box(sx < 0 ? 0 : centre.x, sy < 0 ? 0 : centre.y, kC, kC));
    return arc.Union(HLine(centre.x, kM, centre.y + sy * r)).Union(VLine(centre.y, kM, centre.x + sx * r));
}
// An inner corner: the outline turns off the cell through the cell corner `at`, and runs on
// along the top or bottom side to its middle.
Shape InnerCorner(Vec2 at) {
    // The ring's centre is the cell corner itself, so one quarter of it lies inside the cell and
    // the box drops the rest. For (0, 0) the quarter crosses the cell edges at 8, where the line
    // at y = kE starts.
    const Shape arc = Shape::Circle(at, kE).Outline(2 * kW).Intersect(Shape::Box(0, 0, kPx, kPx));
    const float y = at.y < kM ? kE : kPx - kE;
    return at.x < kM ? arc.Union(HLine(0, kM, y)) : arc.Union(HLine(kM, kPx, y));
}

struct FramePiece {
    const char* name;
    std::function<Shape()> shape;
    bool background = false;
};

// "Left" and "Right" pieces of a side are open towards that end: they run from the cell edge to
// the middle, where a corner takes over.
const std::vector<FramePiece>& FramePieces() {
    // A constexpr local, so the lambdas can use its value without capturing it.
    constexpr float F = kPx;
    // Built at the first call and shared by later ones. The names are the same 24 as in
    // Item_SerialLamp::kFrameNames and have to stay so. Full lines run from -kW to F + kW, so
    // their round ends fall outside the cell and the line keeps its full width up to the edge.
    static const std::vector<FramePiece> pieces = {
        {"HorizontalTop", [] { return HLine(-kW, F + kW, kE); }},
        {"HorizontalTopLeft", [] { return HLine(-kW, kM, kE); }},
        {"HorizontalTopRight", [] { return HLine(kM, F + kW, kE); }},
        {"HorizontalTopMiddle", [] { return HLine(kC, F - kC, kE); }},
        {"HorizontalBottom", [] { return HLine(-kW, F + kW, F - kE); }},
        {"HorizontalBottomLeft", [] { return HLine(-kW, kM, F - kE); }},
        {"HorizontalBottomRight", [] { return HLine(kM, F + kW, F - kE); }},
        {"HorizontalBottomMiddle", [] { return HLine(kC, F - kC, F - kE); }},
        {"VerticalLeft", [] { return VLine(-kW, F + kW, kE); }},
        {"VerticalLeftTop", [] { return VLine(-kW, kM, kE); }},
        {"VerticalLeftBottom", [] { return VLine(kM, F + kW, kE); }},
        {"VerticalRight", [] { return VLine(-kW, F + kW, F - kE); }},
        {"VerticalRightTop", [] { return VLine(-kW, kM, F - kE); }},
        {"VerticalRightBottom", [] { return VLine(kM, F + kW, F - kE); }},
        {"CornerTopLeft", [] { return Corner({kC, kC}); }},
        {"CornerTopRight", [] { return Corner({F - kC, kC}); }},
        {"CornerBottomLeft", [] { return Corner({kC, F - kC}); }},
        {"CornerBottomRight", [] { return Corner({F - kC, F - kC}); }},
        {"CornerTopLeftUp", [] { return InnerCorner({0, 0}); }},
        {"CornerTopRightUp", [] { return InnerCorner({F, 0}); }},
        {"CornerBottomLeftDown", [] { return InnerCorner({0, F}); }},
        {"CornerBottomLeftReverse",
         [] { return Shape::Circle({0, F}, kE).Outline(2 * kW).Intersect(Shape::Box(0, 0, F, F)); }},
        {"BackgroundTop", [] { return Shape::Box(kE, -1, F - 2 * kE, kE + 2); }, true},
        {"BackgroundRight", [] { return Shape::Box(F - kE - 1, kE, kE + 2, F - 2 * kE); }, true},
    };
    return pieces;
}

// Small looks of the cage contents that are not obstacles.
Sprite BearSprite() {
    Painter p(kPx, kPx);
    const Color c = Rgb(170, 112, 64);
    // Ears first, so the head painted later covers their inner parts.
    for (Vec2 e : {Vec2{34, 34}, Vec2{94, 34}}) {
        p.Fill(Shape::Circle(e, 18), Darken(c, 0.2f));
        p.Fill(Shape::Circle(e, 9), Lighten(c, 0.35f));
    }
    const Shape head = Shape::Circle({64, 70}, 44);
    p.Shadow(head, {0, 3}, 5, kShadow);
    p.Fill(head, Darken(c, 0.3f));
    p.Fill(head.Grow(-4), Paint::Radial({54, 56}, 60, Lighten(c, 0.25f), c));
    p.Fill(Shape::Ellipse({64, 86}, {20, 15}), Lighten(c, 0.5f));
    p.Fill(Shape::Ellipse({64, 80}, {7, 5}), kInk);
    for (float ex : {48.0f, 80.0f}) p.Fill(Shape::Circle({ex, 62}, 5), kInk);
    return p.ToSprite(kPpu);
}

Sprite BowlingBallSprite() {
    Painter p(kPx, kPx);
    const Shape ball = Shape::Circle({64, 64}, 48);
    p.Shadow(ball, {0, 3}, 5, kShadow);
    p.Fill(ball, Paint::Radial({48, 44}, 70, Rgb(90, 110, 220), Rgb(30, 30, 90)));
    for (Vec2 h : {Vec2{56, 44}, Vec2{74, 46}, Vec2{64, 62}}) p.Fill(Shape::Circle(h, 6), Rgb(14, 14, 40));
    return p.ToSprite(kPpu);
}

Sprite BowlingPinSprite() {
    Painter p(kPx, kPx);
    // Base, head and neck are joined into one outline. The neck box, y 40 to 60, fills out the
    // joint where the base's top at 50 and the head's bottom at 52 barely overlap.
    const Shape pin = Shape::Ellipse({64, 84}, {24, 34}).Union(Shape::Ellipse({64, 34}, {14, 18})).Union(Shape::Box(56, 40, 16, 20));
    p.Shadow(pin, {0, 3}, 5, kShadow);
    p.Fill(pin, Rgb(200, 200, 210));
    p.Fill(pin.Grow(-3), Paint::Vertical(kWhite, Rgb(226, 226, 236)));
    p.Fill(Shape::Box(52, 50, 24, 5, 2).Union(Shape::Box(52, 58, 24, 5, 2)), Rgb(220, 40, 50));
    return p.ToSprite(kPpu);
}

// The serial lamps' plate, inside the frame.
Sprite SerialPlateSprite() {
    Painter p(kPx, kPx);
    // The plate reaches 1 pixel beyond the centre of the frame line on each side, so no gap shows
    // along it. The background strips overlap it by 2 pixels: BackgroundTop ends at y = 9 and the
    // plate starts at y = 7. The colour is the same as in FrameSprite, so strip and plate match.
    p.Fill(Shape::Box(kE - 1, kE - 1, kPx - 2 * kE + 2, kPx - 2 * kE + 2), Rgb(56, 40, 104, 0.85f), 0);
    return p.ToSprite(kPpu);
}

Sprite PadlockSprite(bool open) {
    Painter p(kPx, kPx);
    const Color metal = Rgb(212, 168, 48);
    // Cutting from the ring's centre down leaves the upper half. Its ends are at x = 64 - 24 = 40
    // and 64 + 24 = 88, where the legs carry on.
    const Shape shackle = Shape::Circle({64, open ? 34.0f : 46.0f}, 24).Outline(10).Cut(Shape::Box(0, open ? 34.0f : 46.0f, 128, 80));
    const Shape legs = open ? VLine(34, 40, 40).Union(VLine(34, 60, 88)) : VLine(46, 66, 40).Union(VLine(46, 66, 88));
    // Open, the hoop sits 22 higher than closed, 12 from its centre and 10 from the offset, and
    // its left leg is 6 long against 26 on the right.
    const Shape hoop = open ? shackle.Union(legs).Offset({0, -10}) : shackle.Union(legs);
    p.Fill(hoop.Grow(2), Darken(kIron, 0.4f));
    p.Fill(hoop, Lighten(kIron, 0.2f));
    const Shape body = Shape::Box(26, 60, 76, 58, 12);
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(metal, 0.4f));
    p.Fill(body.Grow(-4), Paint::Vertical(Lighten(metal, 0.3f), metal));
    p.Fill(Shape::Circle({64, 82}, 8).Union(Shape::Box(60, 84, 8, 18, 3)), Darken(metal, 0.65f));
    return p.ToSprite(kPpu);
}

Sprite GemBoxSprite(bool open) {
    Painter p(kPx, kPx);
    const Color c = Rgb(120, 60, 150);
    const Shape body = Shape::Box(10, 50, 108, 68, 10);
    if (open) {
        // Lid thrown back, the gem shows.
        p.Fill(Shape::Box(14, 10, 100, 28, 8), Darken(c, 0.35f));
        // The gem reaches from y = 34 to 84 and is painted before the body, whose top edge at 50
        // hides the rest, so it seems to rise out of the box.
        const Shape gem = Shape::Polygon({{64, 34}, {88, 54}, {64, 84}, {40, 54}});
        p.Fill(gem.Grow(2), Rgb(20, 80, 110));
        p.Fill(gem, Paint::Radial({58, 48}, 30, Rgb(200, 255, 255), Rgb(40, 190, 230)));
    }
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(c, 0.4f));
    p.Fill(body.Grow(-4), Paint::Vertical(Lighten(c, 0.25f), c));
    p.Fill(Shape::Box(10, 64, 108, 6), Rgb(230, 190, 70));
    // The closed lid goes on after the body and overlaps it from y = 50 to 60; the clasp covers
    // that joint.
    if (!open) {
        const Shape lid = Shape::Box(8, 26, 112, 34, 12);
        p.Fill(lid, Darken(c, 0.4f));
        p.Fill(lid.Grow(-4), Paint::Vertical(Lighten(c, 0.35f), c));
        p.Fill(Shape::Box(54, 48, 20, 22, 4), Rgb(240, 200, 80));
    }
    return p.ToSprite(kPpu);
}

Sprite JellySprite() {
    Painter p(kPx, kPx);
    const Color c = Rgb(120, 220, 120);
    const Shape body = Shape::Box(4, 8, 120, 116, 30);
    p.Shadow(body, {0, 3}, 5, kShadow);
    // Both fills are partly transparent, so what lies behind the jelly shows through.
    p.Fill(body, Darken(c, 0.35f).WithAlpha(0.9f));
    p.Fill(body.Grow(-5), Paint::Radial({44, 40}, 110, Lighten(c, 0.45f).WithAlpha(0.92f), c.WithAlpha(0.85f)));
    p.Fill(Shape::Ellipse({40, 30}, {20, 9}).Rotate({40, 30}, -15), kWhite.WithAlpha(0.6f));
    for (Vec2 b : {Vec2{84, 76}, Vec2{56, 92}, Vec2{96, 100}}) p.Fill(Shape::Circle(b, 5).Outline(2), kWhite.WithAlpha(0.5f));
    return p.ToSprite(kPpu);
}

// Bars in front of whatever the cage holds.
Sprite CageSprite() {
    Painter p(kPx, kPx);
    const Shape frame = Shape::Box(6, 6, 116, 116, 10).Outline(8);
    // Frame and bars become one shape, so the dark edge runs around each opening without crossing
    // where they meet. The openings are left unpainted and keep the content visible.
    Shape bars = frame;
    for (float x : {34.0f, 64.0f, 94.0f}) bars = bars.Union(VLine(8, 120, x));
    p.Fill(bars.Grow(2), Darken(kIron, 0.6f));
    p.Fill(bars, Paint::Vertical(Lighten(kIron, 0.4f), kIron));
    return p.ToSprite(kPpu);
}

Sprite HoneyJarSprite() {
    Painter p(kPx, kPx);
    const Shape jar = Shape::Box(20, 30, 88, 90, 26);
    p.Shadow(jar, {0, 3}, 5, kShadow);
    p.Fill(jar, Rgb(170, 110, 20));
    p.Fill(jar.Grow(-5), Paint::Vertical(Lighten(kHoney, 0.3f), kHoney));
    p.Fill(Shape::Box(28, 12, 72, 22, 6), Rgb(150, 80, 40));
    p.Fill(Shape::Box(32, 15, 64, 8, 4), Rgb(200, 120, 60));
    p.Fill(Shape::Box(36, 64, 56, 30, 6), Rgb(255, 246, 220));
    p.Fill(Shape::Ellipse({64, 79}, {12, 9}), Rgb(220, 150, 30));
    return p.ToSprite(kPpu);
}

Sprite IronBoxSprite() {
    Painter p(kPx, kPx);
    const Shape body = Shape::Box(6, 6, 116, 116, 8);
    p.Shadow(body, {0, 3}, 5, kShadow);
    p.Fill(body, Darken(kIron, 0.5f));
    p.Fill(Shape::Box(11, 11, 106, 106, 5), Paint::Vertical(Lighten(kIron, 0.35f), Darken(kIron, 0.1f)));
    p.Fill(Shape::Box(24, 24, 80, 80, 4).Outline(4), Darken(kIron, 0.3f));
    for (Vec2 r : {Vec2{20, 20}, Vec2{108, 20}, Vec2{20, 108}, Vec2{108, 108}}) {
        p.Fill(Shape::Circle(r, 5.5f), Darken(kIron, 0.5f));
        p.Fill(Shape::Circle({r.x - 1, r.y - 1}, 3), Lighten(kIron, 0.5f));
    }
    return p.ToSprite(kPpu);
}

Sprite BubbleSprite() {
    Painter p(kPx, kPx);
    const Shape b = Shape::Circle({64, 64}, 60);
    // The gradient runs from nearly clear in the middle to denser at the edge, so a piece inside
    // stays visible.
    p.Fill(b, Paint::Radial({64, 64}, 60, Rgb(190, 235, 255, 0.12f), Rgb(120, 200, 255, 0.55f)));
    p.Fill(b.Outline(7), Rgb(225, 248, 255, 0.95f));
    p.Fill(Shape::Ellipse({40, 34}, {18, 10}).Rotate({40, 34}, -35), kWhite.WithAlpha(0.9f));
    p.Fill(Shape::Circle({90, 94}, 6), kWhite.WithAlpha(0.7f));
    return p.ToSprite(kPpu);
}

}  // namespace

// RegisterSprites takes its names from here too, so a name asked for and the one registered cannot
// drift apart. Colour -1 gives the bare name; a coloured one adds the entry of kBlockColours.
std::string ObstacleArt::Balloon(int colour) {
    return colour < 0 ? "balloon" : "balloon_" + std::string(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
}

std::string ObstacleArt::Box(int colour) {
    return colour < 0 ? "crate" : "crate_" + std::string(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
}

// Step 0 is the outermost layer; StepBox(3, 1) gives "crate3_1", the second layer of the
// three-step crate.
std::string ObstacleArt::StepBox(int steps, int step) {
    return "crate" + std::to_string(steps) + "_" + std::to_string(step);
}

std::string ObstacleArt::Egg(int colour) {
    return colour < 0 ? "egg" : "egg_" + std::string(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
}

std::string ObstacleArt::SerialFrame(const std::string& piece) { return "seriallamp_" + piece; }

void ObstacleArt::RegisterSprites() {
    // A repeated call returns at once, so the names are registered one time.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::SpriteAtlas;
    // -1 is the plain version and 0 to 5 the block colours, which gives 7 names each for balloons,
    // crates and eggs. The lambdas copy c, so they do not depend on the loop variable.
    for (int c = -1; c < 6; ++c) {
        SpriteAtlas::Register(Balloon(c), [c] { return BalloonSprite(c); });
        SpriteAtlas::Register(Box(c), [c] { return BoxSprite(c); });
        SpriteAtlas::Register(Egg(c), [c] { return EggSprite(c); });
    }
    for (int steps : {2, 3})
        for (int s = 0; s < steps; ++s) SpriteAtlas::Register(StepBox(steps, s), [steps, s] { return StepBoxSprite(steps, s); });
    SpriteAtlas::Register("cherry", CherrySprite);
    SpriteAtlas::Register("honey", HoneySprite);
    SpriteAtlas::Register("lamp", [] { return LampSprite(false); });
    SpriteAtlas::Register("seriallamp", [] { return LampSprite(true); });
    SpriteAtlas::Register("lamp_glow", LampGlowSprite);
    SpriteAtlas::Register("seriallamp_plate", SerialPlateSprite);
    // Each lambda holds its own copy of the piece, shape function included, and so does not depend
    // on the loop's reference.
    for (const FramePiece& f : FramePieces())
        SpriteAtlas::Register(SerialFrame(f.name), [f] { return FrameSprite(f.shape, f.background); });
    SpriteAtlas::Register("padlock", [] { return PadlockSprite(false); });
    SpriteAtlas::Register("padlock_open", [] { return PadlockSprite(true); });
    SpriteAtlas::Register("gembox", [] { return GemBoxSprite(false); });
    SpriteAtlas::Register("gembox_open", [] { return GemBoxSprite(true); });
    SpriteAtlas::Register("jelly", JellySprite);
    SpriteAtlas::Register("cage", CageSprite);
    SpriteAtlas::Register("honeyjar", HoneyJarSprite);
    SpriteAtlas::Register("ironbox", IronBoxSprite);
    SpriteAtlas::Register("bubble", BubbleSprite);
    SpriteAtlas::Register("cage_bear", BearSprite);
    SpriteAtlas::Register("cage_bowlingball", BowlingBallSprite);
    SpriteAtlas::Register("cage_bowlingpin", BowlingPinSprite);
}

}  // namespace Quorvel
