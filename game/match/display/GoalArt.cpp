/*
 * Paints the goal pictures as vector shapes and hands the sprite atlas one generator per name.
 * Register walks the name and generator pairs that Pictures builds and passes them on; it paints
 * nothing itself, since a picture comes into being when its generator is called. Each picture
 * function works on a Painter of its own and fills from back to front, so the order of the Fill
 * calls is the layering. Coordinates are literals laid out around (64, 64) with y growing
 * downwards, so they do not follow a change of kPx.
 */
#include "game/match/display/GoalArt.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Also passed as the band of the two boxes without a single colour: the plain box ignores it, and
// the rainbow box uses it just for the dark rim of its ribbon.
const Color kWood = Rgb(196, 132, 66);

Color ColourOf(const char* colour) { return engine::GeneratedArt::BlockColor(colour); }

// An outlined, shaded body: a shadow, a dark rim and a vertical gradient of the colour.
void Body(Painter& p, const Shape& shape, Color c) {
    // The grown silhouette is filled whole and then covered by the shape itself, so 3 units of it
    // stay visible as the rim. Filled the other way round, it would hide the gradient.
    p.Shadow(shape, {0, 3}, 5, kShadow);
    p.Fill(shape.Grow(3), Darken(c, 0.6f));
    p.Fill(shape, Paint::Vertical(Lighten(c, 0.3f), Darken(c, 0.12f)));
}

// A translucent highlight that lets the colour below show through, so it has to come after the
// Body it lies on.
void Gloss(Painter& p, Vec2 centre, Vec2 radii) {
    p.Fill(Shape::Ellipse(centre, radii), Paint::Vertical(kWhite.WithAlpha(0.55f), kWhite.WithAlpha(0.05f)));
}

// The backing of a colour-block goal: a soft disc of the colour, the block icon sits on it.
Sprite BlockBacking(Color c) {
    Painter p(kPx, kPx);
    // The gradient has the radius of the circle, so alpha falls to 0 right at the edge and the
    // disc ends without a visible outline.
    p.Fill(Shape::Circle({64, 64}, 60), Paint::Radial({64, 64}, 60, Lighten(c, 0.2f).WithAlpha(0.9f), c.WithAlpha(0)));
    return p.ToSprite(kPpu);
}

Sprite Bubble() {
    Painter p(kPx, kPx);
    const Shape ball = Shape::Circle({64, 64}, 50);
    // The alpha rises from 0.25 in the middle to 0.75 at the edge, which makes the ball look
    // hollow. Body would put an opaque rim and gradient here instead.
    p.Fill(ball, Paint::Radial({64, 64}, 50, Rgb(170, 220, 255, 0.25f), Rgb(120, 190, 255, 0.75f)));
    p.Fill(ball.Outline(5), Rgb(220, 245, 255, 0.95f));
    p.Fill(Shape::Ellipse({46, 42}, {14, 9}).Rotate({46, 42}, -35), kWhite.WithAlpha(0.85f));
    return p.ToSprite(kPpu);
}

// Several colours side by side inside a shape (the "any colour" goals).
void Rainbow(Painter& p, const Shape& inside) {
    const auto& names = engine::GeneratedArt::kBlockColours;
    // The bands divide the bounding box of the shape evenly. Six names across the box ribbon,
    // which spans 10 to 118, would give bands of 18.
    const float x0 = inside.x0, w = (inside.x1 - inside.x0) / static_cast<float>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Each band is widened by half a unit on both sides so that no seam shows between
        // neighbours: a band from 10 to 28 is filled from 9.5 to 28.5. The intersection then trims
        // it to the shape.
        const Shape band = Shape::Box(x0 + w * static_cast<float>(i) - 0.5f, inside.y0, w + 1, inside.y1 - inside.y0);
        p.Fill(band.Intersect(inside), ColourOf(names[i]), 0.5f);
    }
}

Sprite Balloon(Color c, bool rainbow) {
    Painter p(kPx, kPx);
    const Shape ball = Shape::Ellipse({64, 52}, {38, 44});
    const Shape knot = Shape::Polygon({{58, 100}, {70, 100}, {64, 92}}).Grow(2);
    // The string goes first so that the knot covers its upper end. The knot's tip at y 92 reaches
    // into the ball, which ends at 96, and their union gives both one common rim.
    p.Fill(Shape::Capsule({64, 102}, {58, 124}, 2), kInk);
    Body(p, ball.Union(knot), c);
    // The bands fill the ball shrunk by 3, so a ring of the body colour stays around them and the
    // knot keeps that colour too.
    if (rainbow) Rainbow(p, ball.Grow(-3));
    Gloss(p, {50, 32}, {12, 16});
    return p.ToSprite(kPpu);
}

// Either flag adds the ribbon, and rainbow wins over the band colour when both are set.
Sprite Box(Color band, bool coloured, bool rainbow) {
    Painter p(kPx, kPx);
    const Shape outer = Shape::Box(10, 14, 108, 104, 10);
    Body(p, outer, kWood);
    p.Fill(Shape::Box(24, 28, 80, 76, 4), Paint::Vertical(Darken(kWood, 0.2f), Darken(kWood, 0.38f)));
    for (float y : {46.0f, 66.0f, 86.0f}) p.Fill(Shape::Box(24, y - 1, 80, 2), Darken(kWood, 0.55f));
    if (coloured || rainbow) {
        // The two bars cross at (64, 66), the middle of the box, and the horizontal one hides the
        // groove at y 66. The ribbon's rim, grown by 2, stays within the box's own rim of 3.
        const Shape ribbon = Shape::Box(54, 14, 20, 104).Union(Shape::Box(10, 56, 108, 20));
        p.Fill(ribbon.Grow(2), Darken(band, 0.5f));
        if (rainbow) Rainbow(p, ribbon);
        else p.Fill(ribbon, Paint::Vertical(Lighten(band, 0.25f), band));
    }
    return p.ToSprite(kPpu);
}

Sprite Carrot() {
    Painter p(kPx, kPx);
    const Color leaf = Rgb(70, 175, 60);
    // Outlines of all three leaves come before any leaf colour; in a single loop the outline of
    // one leaf would cut across the leaf before it. Turning about (64, 42), near the base, fans
    // them out, and the root painted later covers the place where they meet.
    for (float a : {-30.0f, 0.0f, 30.0f})
        p.Fill(Shape::Ellipse({64, 26}, {8, 20}).Rotate({64, 42}, a).Grow(2), Darken(leaf, 0.3f));
    for (float a : {-30.0f, 0.0f, 30.0f}) p.Fill(Shape::Ellipse({64, 26}, {8, 20}).Rotate({64, 42}, a), leaf);
    const Shape root = Shape::Polygon({{40, 44}, {88, 44}, {64, 122}}).Grow(6);
    Body(p, root, Rgb(250, 130, 30));
    for (float y : {62.0f, 80.0f}) p.Fill(Shape::Capsule({54, y}, {66, y + 2}, 2), Darken(Rgb(250, 130, 30), 0.35f));
    return p.ToSprite(kPpu);
}

Sprite Egg() {
    Painter p(kPx, kPx);
    const Shape egg = Shape::Ellipse({64, 68}, {38, 50});
    Body(p, egg, Rgb(250, 240, 215));
    // The spots are not cut to the egg, so their positions must keep them inside it.
    for (Vec2 s : {Vec2{52, 56}, Vec2{76, 74}, Vec2{58, 92}}) p.Fill(Shape::Circle(s, 6), Rgb(200, 170, 120));
    Gloss(p, {50, 44}, {10, 14});
    return p.ToSprite(kPpu);
}

Sprite Lamp() {
    Painter p(kPx, kPx);
    const Shape bulb = Shape::Circle({64, 50}, 38).Union(Shape::Box(48, 70, 32, 22, 6));
    // The glow lies under the bulb and reaches 56 units against the bulb's 38, so what remains
    // visible is a halo that fades to nothing.
    p.Fill(Shape::Circle({64, 50}, 56), Paint::Radial({64, 50}, 56, Rgb(255, 240, 150, 0.7f), Rgb(255, 220, 90, 0)));
    Body(p, bulb, Rgb(255, 215, 60));
    // The socket starts at y 90 and the bulb's neck ends at 92, so painting it second hides the
    // joint.
    Body(p, Shape::Box(46, 90, 36, 26, 5), Rgb(150, 156, 170));
    for (float y : {98.0f, 106.0f}) p.Fill(Shape::Box(46, y, 36, 2), Rgb(80, 84, 96));
    Gloss(p, {50, 34}, {10, 14});
    return p.ToSprite(kPpu);
}

Sprite SerialLamp() {
    Painter p(kPx, kPx);
    // Two straight pieces meeting at (64, 44) make the wire sag in the middle.
    p.Fill(Shape::Capsule({8, 30}, {64, 44}, 3).Union(Shape::Capsule({64, 44}, {120, 30}, 3)), kInk);
    const std::array<std::pair<Vec2, Color>, 3> bulbs = {{{{26, 62}, Rgb(230, 60, 60)},
                                                          {{64, 78}, Rgb(250, 200, 30)},
                                                          {{102, 62}, Rgb(60, 184, 76)}}};
    for (const auto& [at, c] : bulbs) {
        // Fittings and highlights are placed relative to the bulb's centre, so moving a bulb moves
        // them along. For the bulb at (26, 62) the fitting starts at y 34, where the wire passes,
        // and ends at 46, behind the bulb's top at 42.
        p.Fill(Shape::Box(at.x - 7, at.y - 28, 14, 12, 3), Rgb(120, 126, 140));
        Body(p, Shape::Ellipse(at, {15, 20}), c);
        Gloss(p, {at.x - 5, at.y - 8}, {4, 6});
    }
    return p.ToSprite(kPpu);
}

Sprite Cherry() {
    Painter p(kPx, kPx);
    const Color stem = Rgb(90, 140, 50);
    // The stems start at y 84, inside the cherries, which are painted later and hide those ends.
    p.Fill(Shape::Capsule({40, 84}, {70, 20}, 4).Union(Shape::Capsule({90, 84}, {70, 20}, 4)), stem);
    p.Fill(Shape::Ellipse({82, 22}, {16, 8}).Rotate({82, 22}, -20), Rgb(80, 175, 60));
    // The centres are 50 apart with radii of 26, so the right cherry slightly overlaps the left
    // one and its rim separates them.
    for (Vec2 c : {Vec2{40, 90}, Vec2{90, 90}}) {
        Body(p, Shape::Circle(c, 26), Rgb(215, 30, 50));
        Gloss(p, {c.x - 9, c.y - 10}, {6, 8});
    }
    return p.ToSprite(kPpu);
}

Sprite Lock() {
    Painter p(kPx, kPx);
    // A ring with everything below y 52 cut away leaves the arch of the shackle. The grown copy in
    // ink is its outline, and the legs below continue the arch down to y 64, behind the body that
    // starts at 56.
    p.Fill(Shape::Circle({64, 52}, 32).Outline(14).Cut(Shape::Box(0, 52, 128, 76)).Grow(3), kInk);
    p.Fill(Shape::Circle({64, 52}, 32).Outline(14).Cut(Shape::Box(0, 52, 128, 76)), Rgb(170, 176, 190));
    p.Fill(Shape::Box(32, 48, 14, 16).Union(Shape::Box(82, 48, 14, 16)), Rgb(170, 176, 190));
    Body(p, Shape::Box(20, 56, 88, 62, 12), Rgb(250, 190, 40));
    p.Fill(Shape::Circle({64, 80}, 9).Union(Shape::Box(60, 80, 8, 22, 3)), kInk);
    return p.ToSprite(kPpu);
}

Sprite GemBox() {
    Painter p(kPx, kPx);
    const Color chest = Rgb(110, 60, 170);
    Body(p, Shape::Box(12, 40, 104, 78, 10), chest);
    p.Fill(Shape::Box(12, 40, 104, 14, 6), Darken(chest, 0.3f));
    // The gem's lower tip at y 62 lies below the chest's top edge at 40; painted after the chest,
    // it stands in front of it.
    const Shape gem = Shape::Polygon({{64, 8}, {90, 30}, {64, 62}, {38, 30}});
    Body(p, gem, Rgb(80, 220, 240));
    p.Fill(Shape::Polygon({{64, 14}, {78, 30}, {64, 30}}), kWhite.WithAlpha(0.6f));
    p.Fill(Shape::Box(56, 74, 16, 20, 4), Rgb(250, 200, 50));
    return p.ToSprite(kPpu);
}

Sprite Jelly() {
    Painter p(kPx, kPx);
    const Shape blob = Shape::Box(14, 22, 100, 92, 30);
    // Rim and filling are painted directly instead of through Body because both are translucent
    // here, and no shadow is wanted behind them.
    p.Fill(blob.Grow(3), Rgb(170, 40, 120, 0.9f));
    p.Fill(blob, Paint::Vertical(Rgb(255, 140, 210, 0.85f), Rgb(220, 60, 150, 0.85f)));
    Gloss(p, {44, 40}, {16, 9});
    p.Fill(Shape::Circle({84, 80}, 6), kWhite.WithAlpha(0.5f));
    return p.ToSprite(kPpu);
}

Sprite Potato() {
    Painter p(kPx, kPx);
    const Shape potato = Shape::Ellipse({64, 66}, {50, 38}).Rotate({64, 66}, -15);
    Body(p, potato, Rgb(196, 150, 90));
    // These positions are not turned with the potato, so they have to fit its tilted outline as
    // they stand.
    for (Vec2 s : {Vec2{44, 58}, Vec2{72, 48}, Vec2{84, 76}, Vec2{56, 82}}) p.Fill(Shape::Circle(s, 4), Rgb(130, 90, 45));
    return p.ToSprite(kPpu);
}

// The big bear is drawn at the same size; darker fur and a bow tell it apart.
Sprite Bear(bool big) {
    Painter p(kPx, kPx);
    const Color fur = big ? Rgb(170, 110, 60) : Rgb(196, 140, 80);
    // Head and ears are joined before Body sees them; separate bodies would draw rims across the
    // face.
    const Shape head = Shape::Circle({64, 70}, 42).Union(Shape::Circle({30, 34}, 18)).Union(Shape::Circle({98, 34}, 18));
    Body(p, head, fur);
    for (Vec2 e : {Vec2{30, 34}, Vec2{98, 34}}) p.Fill(Shape::Circle(e, 9), Lighten(fur, 0.4f));
    p.Fill(Shape::Ellipse({64, 86}, {20, 15}), Lighten(fur, 0.5f));
    p.Fill(Shape::Ellipse({64, 80}, {8, 6}), kInk);
    for (float x : {48.0f, 80.0f}) p.Fill(Shape::Circle({x, 62}, 6), kInk);
    if (big) {
        const Shape bow = Shape::Polygon({{40, 112}, {64, 120}, {40, 128}}).Union(Shape::Polygon({{88, 112}, {64, 120}, {88, 128}}));
        p.Fill(bow.Grow(2), Darken(Rgb(230, 50, 80), 0.4f));
        p.Fill(bow, Rgb(230, 50, 80));
    }
    return p.ToSprite(kPpu);
}

Sprite IronBox() {
    Painter p(kPx, kPx);
    const Color steel = Rgb(140, 150, 168);
    Body(p, Shape::Box(10, 10, 108, 108, 8), steel);
    p.Fill(Shape::Box(22, 22, 84, 84, 4), Paint::Vertical(Darken(steel, 0.15f), Darken(steel, 0.35f)));
    p.Fill(Shape::Capsule({26, 26}, {102, 102}, 6).Union(Shape::Capsule({102, 26}, {26, 102}, 6)), Lighten(steel, 0.15f));
    for (Vec2 n : {Vec2{18, 18}, Vec2{110, 18}, Vec2{18, 110}, Vec2{110, 110}}) p.Fill(Shape::Circle(n, 5), Rgb(70, 74, 86));
    return p.ToSprite(kPpu);
}

Sprite Ball() {
    Painter p(kPx, kPx);
    const Shape ball = Shape::Circle({64, 64}, 50);
    Body(p, ball, Rgb(245, 245, 250));
    // The stripe is as wide as the ball's full diameter, so away from the middle its corners would
    // stick out without the intersection.
    p.Fill(Shape::Box(14, 48, 100, 14).Intersect(ball), Rgb(230, 60, 60), 0.5f);
    p.Fill(Shape::Box(14, 72, 100, 14).Intersect(ball), Rgb(40, 120, 235), 0.5f);
    Gloss(p, {46, 36}, {12, 9});
    return p.ToSprite(kPpu);
}

Sprite Honey() {
    Painter p(kPx, kPx);
    // The triangle's base at y 64 is a little narrower than the circle is there, so the sides run
    // into the drop without a step.
    const Shape drop = Shape::Circle({64, 78}, 38).Union(Shape::Polygon({{64, 8}, {98, 64}, {30, 64}}));
    Body(p, drop, Rgb(250, 175, 20));
    Gloss(p, {50, 66}, {9, 14});
    return p.ToSprite(kPpu);
}

Sprite BowlingPin() {
    Painter p(kPx, kPx);
    // The neck runs from the head's centre to y 56 and the belly begins at 54, so the three parts
    // overlap and share one rim.
    const Shape pin = Shape::Circle({64, 30}, 17).Union(Shape::Capsule({64, 30}, {64, 56}, 10))
                          .Union(Shape::Ellipse({64, 88}, {28, 34}));
    Body(p, pin, Rgb(248, 248, 252));
    p.Fill(Shape::Box(40, 48, 48, 6).Intersect(pin), Rgb(220, 40, 50), 0.5f);
    p.Fill(Shape::Box(40, 58, 48, 6).Intersect(pin), Rgb(220, 40, 50), 0.5f);
    return p.ToSprite(kPpu);
}

Sprite BowlingBall() {
    Painter p(kPx, kPx);
    Body(p, Shape::Circle({64, 64}, 50), Rgb(50, 60, 150));
    for (Vec2 h : {Vec2{56, 42}, Vec2{76, 44}, Vec2{66, 62}}) p.Fill(Shape::Circle(h, 7), kInk);
    Gloss(p, {44, 40}, {10, 8});
    return p.ToSprite(kPpu);
}

// The names must equal the picture names that goal types resolve to, and the list has to stay in
// step with kPictureNames: 6 blocks, 12 tinted pieces and 21 others make its 39.
std::vector<std::pair<std::string, engine::SpriteAtlas::Generator>> Pictures() {
    std::vector<std::pair<std::string, engine::SpriteAtlas::Generator>> out;
    const std::array<std::pair<const char*, const char*>, 6> blocks = {{{"Block_Blue", "blue"},
                                                                         {"Block_Red", "red"},
                                                                         {"Block_Green", "green"},
                                                                         {"Block_Yellow", "yellow"},
                                                                         {"Block_Purple", "purple"},
                                                                         {"Block_Orange", "orange"}}};
    // The colour is looked up now and held by value, because the generator outlives this loop.
    for (const auto& [name, colour] : blocks) out.emplace_back(name, [c = ColourOf(colour)] { return BlockBacking(c); });
    const std::array<std::pair<const char*, const char*>, 6> tinted = {{{"Blue", "blue"},
                                                                         {"Red", "red"},
                                                                         {"Green", "green"},
                                                                         {"Yellow", "yellow"},
                                                                         {"Purple", "purple"},
                                                                         {"Orange", "orange"}}};
    for (const auto& [word, colour] : tinted) {
        const Color c = ColourOf(colour);
        // The word "Blue" gives Pickable_BlueBalloon and Pickable_BlueBox.
        out.emplace_back("Pickable_" + std::string(word) + "Balloon", [c] { return Balloon(c, false); });
        out.emplace_back("Pickable_" + std::string(word) + "Box", [c] { return Box(c, true, false); });
    }
    out.emplace_back("Bubble", Bubble);
    out.emplace_back("Pickable_Balloon", [] { return Balloon(Rgb(240, 90, 150), false); });
    out.emplace_back("Pickable_ColoredBalloon", [] { return Balloon(Rgb(240, 240, 240), true); });
    out.emplace_back("Pickable_Box", [] { return Box(kWood, false, false); });
    out.emplace_back("Pickable_ColoredBox", [] { return Box(kWood, true, true); });
    out.emplace_back("Pickable_Carrot", Carrot);
    out.emplace_back("Pickable_Egg", Egg);
    out.emplace_back("Pickable_Lamp", Lamp);
    out.emplace_back("Pickable_SerialLamp", SerialLamp);
    out.emplace_back("Pickable_Cherry", Cherry);
    out.emplace_back("Pickable_Lock", Lock);
    out.emplace_back("Pickable_GemBox", GemBox);
    out.emplace_back("Pickable_Jelly", Jelly);
    out.emplace_back("Pickable_Potato", Potato);
    out.emplace_back("PickableOnGround_Bear", [] { return Bear(false); });
    out.emplace_back("PickableOnGround_BigBear", [] { return Bear(true); });
    out.emplace_back("IronBox", IronBox);
    out.emplace_back("Ball", Ball);
    out.emplace_back("Honey", Honey);
    out.emplace_back("BowlingItem", BowlingPin);
    out.emplace_back("BowlingBall", BowlingBall);
    return out;
}

}  // namespace

void GoalArt::Register() {
    // The flag is set before the loop, so a call made while registration is running returns at
    // once too.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The temporary list lives until the loop ends, which is why its generators can be moved out.
    // "Bubble" is registered as "goal_Bubble".
    for (auto& [name, generator] : Pictures()) engine::SpriteAtlas::Register(SpriteName(name), std::move(generator));
}

}  // namespace Quorvel
