/*
 * Paints the sprites of the producers and collectibles in code and hands them to the sprite atlas
 * by name. RegisterSprites pairs each name with a function that draws one image on a Painter and
 * turns it into a sprite. The shapes are laid down from back to front: usually a shadow, a darker
 * and slightly larger outline, the shaded body, then details and gloss, so the order of the Fill
 * calls decides what covers what. Coordinates are pixels with y growing downwards, and a full cell
 * is 128 of them.
 */
#include "game/board/pieces/spawners/SpawnerArt.h"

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

// The index goes into kBlockColours unchecked, so callers must pass 0 to 5; a negative one would
// turn into a huge size_t.
Color ColourOf(int colour) {
    return engine::GeneratedArt::BlockColor(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
}

// The colour's mark, as the blocks carry it, about r pixels in radius around c.
Shape ColourMark(int colour, Vec2 c, float r) {
    switch (colour) {
        case 0: return Shape::Circle(c, r * 0.8f).Outline(r * 0.4f);
        case 1: return Shape::Polygon({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}});
        case 2: return Shape::Polygon({{c.x, c.y - r}, {c.x + r, c.y + r * 0.8f}, {c.x - r, c.y + r * 0.8f}});
        case 3: return Shape::Star(c, r * 1.1f, r * 0.38f, 4);
        // The crescent is a disc with a smaller disc bitten out up and to the right: at r 10 the
        // bite has radius 8 and sits 5 right and 3.5 up.
        case 4: return Shape::Circle(c, r).Cut(Shape::Circle({c.x + r * 0.5f, c.y - r * 0.35f}, r * 0.8f));
        default: return Shape::Box(c.x - r * 0.8f, c.y - r * 0.8f, r * 1.6f, r * 1.6f, r * 0.2f);
    }
}

// A shiny ball with its colour's mark: 64 pixels, half a cell.
Sprite BallSprite(int colour) {
    Painter p(64, 64);
    const Color c = ColourOf(colour);
    const Shape body = Shape::Circle({32, 32}, 27);
    p.Fill(body, Darken(c, 0.4f));
    // Shrinking the body by 3 leaves a dark rim: the disc of radius 27 shows its outer 3 pixels
    // round a shaded one of 24.
    p.Fill(body.Grow(-3), Paint::Radial({24, 22}, 34, Lighten(c, 0.45f), c));
    // The mark goes on twice, first 2 pixels larger and dark, then light, so that it stands out on
    // pale and deep balls alike.
    p.Fill(ColourMark(colour, {32, 34}, 9).Grow(2), Darken(c, 0.5f).WithAlpha(0.8f));
    p.Fill(ColourMark(colour, {32, 34}, 9), Lighten(c, 0.8f));
    p.Fill(Shape::Ellipse({22, 18}, {7, 4}).Rotate({22, 18}, -30), kWhite.WithAlpha(0.6f));
    return p.ToSprite(kPpu);
}

// A soft ellipse of w x h pixels at the bottom of an image `below` pixels taller, so that drawn
// where its ball is drawn it shows under the ball's foot.
Sprite BlobShadow(int w, int h, int below) {
    Painter p(w, h + below);
    // For the ball's shadow (60, 22, 50) the image is 60 x 72 and the ellipse is centred at (30,
    // 61), 25 pixels under the image's middle at y 36; the ball, 27 in radius, hides its upper
    // part.
    p.Fill(Shape::Ellipse({w / 2.0f, below + h / 2.0f}, {w / 2.0f - 3, h / 2.0f - 3}), Rgb(0, 0, 0, 0.3f), 4);
    return p.ToSprite(kPpu);
}

// A two-cell wooden crate with an open top; `tint` paints it for a coloured box.
Sprite CrateSprite(Color tint, int mark) {
    Painter p(2 * kPx, 2 * kPx);
    const Shape body = Shape::Box(10, 40, 236, 206, 18);
    p.Shadow(body, {0, 4}, 6, kShadow);
    p.Fill(body, Darken(tint, 0.45f));
    p.Fill(body.Grow(-7), Paint::Vertical(Lighten(tint, 0.15f), Darken(tint, 0.1f)));
    for (int i = 0; i < 3; ++i)
        p.Fill(Shape::Box(24, 96.0f + i * 46.0f, 208, 5, 2), Darken(tint, 0.3f).WithAlpha(0.7f));
    // The dark opening the balls sit in.
    p.Fill(Shape::Box(22, 28, 212, 40, 14), Darken(tint, 0.6f));
    // Colour 0 is a real mark, so the plain crate passes -1 to go without one.
    if (mark >= 0) {
        p.Fill(Shape::Circle({128, 196}, 30), Darken(tint, 0.35f));
        p.Fill(ColourMark(mark, {128, 196}, 18), Lighten(tint, 0.8f));
    }
    return p.ToSprite(kPpu);
}

// A lane of polished wood with a gutter each side.
Sprite LaneSprite() {
    Painter p(2 * kPx, 2 * kPx);
    const Color wood = Rgb(222, 178, 118);
    const Shape body = Shape::Box(8, 8, 240, 240, 20);
    p.Shadow(body, {0, 4}, 6, kShadow);
    p.Fill(body, Rgb(90, 64, 52));
    // The boards run from x 34 to 222 on a base from 8 to 248, which leaves 26 dark pixels on each
    // side as gutters.
    p.Fill(Shape::Box(34, 16, 188, 224, 10), Paint::Vertical(Lighten(wood, 0.2f), wood));
    // Four lines split the 188 pixels into five boards of 37.6 each.
    for (int i = 1; i < 5; ++i) p.Fill(Shape::Box(34.0f + i * 37.6f, 16, 2, 224), Darken(wood, 0.2f).WithAlpha(0.6f));
    for (int i = 0; i < 3; ++i) p.Fill(Shape::Polygon({{104.0f + i * 24, 220}, {116.0f + i * 24, 200}, {128.0f + i * 24, 220}}), Rgb(200, 60, 60));
    return p.ToSprite(kPpu);
}

Sprite PinSprite() {
    Painter p(40, 84);
    // The neck box spans y 20 to 46 and so bridges the head, which ends at 28, and the belly,
    // which starts at 36. One united shape gets one outline, with no lines where the parts
    // overlap.
    const Shape pin = Shape::Ellipse({20, 58}, {15, 22}).Union(Shape::Ellipse({20, 16}, {9, 12})).Union(Shape::Box(14, 20, 12, 26, 4));
    p.Fill(pin.Grow(2), Rgb(60, 60, 70));
    p.Fill(pin, Paint::Vertical(kWhite, Rgb(214, 214, 224)));
    p.Fill(Shape::Box(11, 30, 18, 5, 2), Rgb(210, 40, 50));
    p.Fill(Shape::Box(12, 38, 16, 4, 2), Rgb(210, 40, 50));
    return p.ToSprite(kPpu);
}

Sprite BowlingBallSprite() {
    Painter p(kPx, kPx);
    const Color c = Rgb(56, 62, 140);
    const Shape ball = Shape::Circle({64, 64}, 48);
    p.Shadow(ball, {0, 4}, 6, kShadow);
    p.Fill(ball, Paint::Radial({48, 44}, 70, Lighten(c, 0.35f), Darken(c, 0.3f)));
    for (Vec2 hole : {Vec2{58, 44}, Vec2{76, 48}, Vec2{66, 64}}) p.Fill(Shape::Circle(hole, 6), Rgb(14, 14, 30));
    p.Fill(Shape::Ellipse({44, 36}, {12, 6}).Rotate({44, 36}, -35), kWhite.WithAlpha(0.35f));
    return p.ToSprite(kPpu);
}

// A teddy: round head and ears, a muzzle and a belly; the variants differ in fur and scarf.
Sprite BearSprite(int variant, bool big) {
    const int n = big ? 2 * kPx : kPx;
    // The layout is written for 128 pixels and scaled: a big bear has n 256 and k 2, so its head
    // radius of 34 becomes 68.
    const float k = n / 128.0f;
    Painter p(n, n);
    // Both lists are sized by kBearVariants: raising it without adding colours here would leave
    // the new entries default-made. The remainder below keeps a larger variant in range.
    static const Color furs[SpawnerArt::kBearVariants] = {Rgb(176, 120, 74), Rgb(226, 178, 118), Rgb(140, 108, 96)};
    static const Color scarves[SpawnerArt::kBearVariants] = {Rgb(222, 54, 70), Rgb(60, 140, 220), Rgb(70, 180, 90)};
    const Color fur = furs[variant % SpawnerArt::kBearVariants];
    auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
    const Shape head = Shape::Circle(at(64, 52), 34 * k);
    const Shape ears = Shape::Circle(at(36, 24), 13 * k).Union(Shape::Circle(at(92, 24), 13 * k));
    const Shape body = Shape::Ellipse(at(64, 100), {30 * k, 24 * k});
    // United first, so the dark outline runs round the whole bear and not between head, ears and
    // body.
    const Shape bear = head.Union(ears).Union(body);
    p.Shadow(bear, {0, 3 * k}, 5 * k, kShadow);
    p.Fill(bear.Grow(3 * k), Darken(fur, 0.5f));
    p.Fill(bear, fur);
    p.Fill(Shape::Circle(at(36, 24), 6 * k).Union(Shape::Circle(at(92, 24), 6 * k)), Lighten(fur, 0.35f));
    p.Fill(Shape::Ellipse(at(64, 64), {15 * k, 11 * k}), Lighten(fur, 0.45f));
    p.Fill(Shape::Ellipse(at(64, 104), {16 * k, 13 * k}), Lighten(fur, 0.35f));
    p.Fill(Shape::Ellipse(at(64, 59), {6 * k, 4 * k}), kInk);
    p.Fill(Shape::Circle(at(50, 46), 4.5f * k).Union(Shape::Circle(at(78, 46), 4.5f * k)), kInk);
    p.Fill(Shape::Box(38 * k, 80 * k, 52 * k, 9 * k, 4 * k), scarves[variant % SpawnerArt::kBearVariants]);
    return p.ToSprite(kPpu);
}

// A two-cell catapult cup full of balloons.
Sprite ThrowerSprite() {
    Painter p(2 * kPx, 2 * kPx);
    const Color wood = Rgb(170, 112, 62);
    const Shape base = Shape::Box(26, 176, 204, 60, 16);
    const Shape arm = Shape::Capsule({70, 190}, {180, 70}, 13);
    // The box cuts away the disc above y 58, which leaves an open bowl from there to y 104.
    const Shape cup = Shape::Circle({188, 64}, 40).Cut(Shape::Box(140, 0, 100, 58));
    p.Shadow(base.Union(arm), {0, 4}, 6, kShadow);
    p.Fill(base, Darken(wood, 0.2f));
    p.Fill(Shape::Circle({70, 200}, 22), Darken(wood, 0.45f));
    p.Fill(arm, wood);
    p.Fill(cup, Darken(wood, 0.3f));
    const Color balloons[3] = {Rgb(232, 70, 90), Rgb(250, 196, 60), Rgb(90, 170, 240)};
    for (int i = 0; i < 3; ++i) {
        // The middle balloon sits 12 higher: the centres are (166, 42), (188, 30) and (210, 42).
        // Painted after the cup, they cover its rim.
        const Vec2 c{166.0f + i * 22, 42.0f - (i % 2) * 12};
        p.Fill(Shape::Ellipse(c, {15, 19}), Darken(balloons[i], 0.3f));
        p.Fill(Shape::Ellipse(c, {12, 16}), Lighten(balloons[i], 0.15f));
    }
    return p.ToSprite(kPpu);
}

Sprite FlyingBalloonSprite() {
    Painter p(kPx, kPx);
    const Color c = Rgb(238, 90, 110);
    const Shape body = Shape::Ellipse({64, 54}, {34, 40});
    p.Fill(Shape::Capsule({64, 94}, {60, 120}, 2), Darken(c, 0.5f));
    p.Fill(body, Darken(c, 0.35f));
    p.Fill(body.Grow(-4), Paint::Radial({52, 40}, 48, Lighten(c, 0.4f), c));
    p.Fill(Shape::Ellipse({50, 34}, {9, 12}).Rotate({50, 34}, -25), kWhite.WithAlpha(0.55f));
    return p.ToSprite(kPpu);
}

// A round fish facing left, awake or asleep.
Sprite FishSprite(bool asleep) {
    Painter p(2 * kPx, 2 * kPx);
    const Color c = asleep ? Rgb(120, 150, 190) : Rgb(250, 140, 50);
    const Shape body = Shape::Ellipse({118, 136}, {86, 68});
    const Shape tail = Shape::Polygon({{190, 136}, {246, 88}, {240, 186}});
    const Shape fin = Shape::Polygon({{100, 70}, {150, 40}, {160, 84}});
    p.Shadow(body.Union(tail), {0, 5}, 7, kShadow);
    // Tail and fin go under the body, which hides their roots: the tail's point at x 190 lies
    // inside the body's right end at 204.
    p.Fill(tail.Union(fin).Grow(3), Darken(c, 0.45f));
    p.Fill(tail.Union(fin), Darken(c, 0.1f));
    p.Fill(body.Grow(3), Darken(c, 0.45f));
    p.Fill(body, Paint::Radial({90, 110}, 110, Lighten(c, 0.35f), c));
    for (int i = 0; i < 3; ++i) p.Fill(Shape::Circle({130.0f + i * 20, 150}, 10).Outline(3), Darken(c, 0.25f));
    if (asleep) {
        p.Fill(Shape::Capsule({62, 116}, {88, 116}, 4), kInk);
        p.Fill(Shape::Star({70, 50}, 14, 6, 4), kWhite.WithAlpha(0.8f));
    } else {
        p.Fill(Shape::Circle({76, 112}, 16), kWhite);
        // The pupil sits 4 pixels left of the white's centre, so the fish looks the way it faces.
        p.Fill(Shape::Circle({72, 112}, 8), kInk);
    }
    p.Fill(Shape::Ellipse({40, 150}, {10, 8}), Darken(c, 0.5f));
    return p.ToSprite(kPpu);
}

Sprite FlyingBubbleSprite() {
    Painter p(kPx, kPx);
    const Shape b = Shape::Circle({64, 64}, 44);
    p.Fill(b, Paint::Radial({50, 48}, 60, Rgb(230, 248, 255, 0.25f), Rgb(120, 200, 255, 0.45f)));
    p.Fill(b.Outline(5), Rgb(200, 236, 255, 0.9f));
    p.Fill(Shape::Ellipse({46, 40}, {12, 7}).Rotate({46, 40}, -35), kWhite.WithAlpha(0.8f));
    return p.ToSprite(kPpu);
}

Sprite HatSprite() {
    Painter p(2 * kPx, 2 * kPx);
    const Color felt = Rgb(54, 44, 92);
    const Shape brim = Shape::Ellipse({128, 206}, {112, 30});
    const Shape crown = Shape::Box(58, 60, 140, 150, 14);
    const Shape top = Shape::Ellipse({128, 62}, {70, 20});
    p.Shadow(brim.Union(crown), {0, 5}, 7, kShadow);
    p.Fill(brim.Grow(3), Darken(felt, 0.5f));
    p.Fill(brim, felt);
    p.Fill(crown.Grow(3), Darken(felt, 0.5f));
    p.Fill(crown, Paint::Vertical(Lighten(felt, 0.2f), felt));
    p.Fill(Shape::Box(58, 160, 140, 26), Rgb(210, 50, 70));
    // Painted over the crown's upper edge, the dark ellipse reads as the opening; it spans y 42 to
    // 82 while the crown starts at 60.
    p.Fill(top, Rgb(16, 12, 30));
    p.Fill(Shape::Star({156, 120}, 16, 7, 5), Rgb(255, 220, 90));
    return p.ToSprite(kPpu);
}

Sprite CarrotSprite() {
    Painter p(kPx, kPx);
    const Color orange = Rgb(250, 130, 40);
    const Shape root = Shape::Polygon({{40, 50}, {88, 50}, {64, 120}});
    p.Fill(Shape::Capsule({64, 44}, {48, 10}, 7).Union(Shape::Capsule({64, 44}, {80, 10}, 7)).Union(Shape::Capsule({64, 44}, {64, 6}, 7)),
           Rgb(70, 170, 70));
    // The root covers the foot of the leaves. Grown by 6 and then by 3, it keeps a dark rim of 3
    // pixels.
    p.Fill(root.Grow(6), Darken(orange, 0.4f));
    p.Fill(root.Grow(3), orange);
    for (int i = 0; i < 3; ++i) p.Fill(Shape::Capsule({54.0f + i * 4, 66.0f + i * 14}, {66.0f + i * 2, 66.0f + i * 14}, 2), Darken(orange, 0.3f));
    return p.ToSprite(kPpu);
}

Sprite PotatoSprite(int pixels) {
    Painter p(pixels, pixels);
    // At 64 pixels k is 0.5, so the small potato is the same drawing at half size, rim and eyes
    // included.
    const float k = pixels / 128.0f;
    const Color skin = Rgb(196, 146, 84);
    const Shape body = Shape::Ellipse({64 * k, 68 * k}, {46 * k, 36 * k}).Rotate({64 * k, 68 * k}, -15);
    p.Fill(body.Grow(3 * k), Darken(skin, 0.45f));
    p.Fill(body, Paint::Radial({50 * k, 54 * k}, 60 * k, Lighten(skin, 0.3f), skin));
    for (Vec2 e : {Vec2{44, 60}, Vec2{70, 80}, Vec2{82, 56}}) p.Fill(Shape::Circle({e.x * k, e.y * k}, 3.5f * k), Darken(skin, 0.4f));
    return p.ToSprite(kPpu);
}

// A field of tilled soil in a wooden fence.
Sprite FarmSprite() {
    Painter p(2 * kPx, 2 * kPx);
    const Color soil = Rgb(120, 78, 46);
    const Shape field = Shape::Box(12, 20, 232, 224, 22);
    p.Shadow(field, {0, 4}, 6, kShadow);
    p.Fill(field, Rgb(176, 128, 76));
    // The soil is the fence's own shape shrunk by 10, so the fence is a frame 10 pixels wide.
    p.Fill(field.Grow(-10), soil);
    for (int i = 0; i < 4; ++i) p.Fill(Shape::Box(30, 52.0f + i * 50, 196, 10, 5), Darken(soil, 0.25f));
    for (int i = 0; i < 5; ++i) p.Fill(Shape::Capsule({40.0f + i * 44, 40}, {40.0f + i * 44, 16}, 5), Rgb(90, 170, 80));
    return p.ToSprite(kPpu);
}

}  // namespace

std::string SpawnerArt::Ball(int colour) {
    return std::string("ball_") + engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)];
}

std::string SpawnerArt::ColouredBallBox(int colour) {
    return std::string("ballbox_") + engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)];
}

// Bear(2, true) gives bigbear_2. The variant is not wrapped here, so only 0 to kBearVariants - 1
// have a registered sprite.
std::string SpawnerArt::Bear(int variant, bool big) {
    return std::string(big ? "bigbear_" : "bear_") + std::to_string(variant);
}

void SpawnerArt::RegisterSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::SpriteAtlas;
    for (int c = 0; c < 6; ++c) {
        // Each maker takes its index by value, so it still draws the right colour if it runs after
        // the loop has moved on.
        SpriteAtlas::Register(Ball(c), [c] { return BallSprite(c); });
        SpriteAtlas::Register(ColouredBallBox(c), [c] { return CrateSprite(Lighten(ColourOf(c), 0.1f), c); });
    }
    SpriteAtlas::Register("ballbox", [] { return CrateSprite(Rgb(186, 122, 64), -1); });
    SpriteAtlas::Register("ball_shadow", [] { return BlobShadow(60, 22, 50); });
    SpriteAtlas::Register("bowling_lane", LaneSprite);
    SpriteAtlas::Register("bowling_pin", PinSprite);
    // No extra height here, since the bowling lane's builder moves this shadow down itself.
    SpriteAtlas::Register("pin_shadow", [] { return BlobShadow(44, 18, 0); });
    SpriteAtlas::Register("bowling_ball", BowlingBallSprite);
    for (int v = 0; v < kBearVariants; ++v)
        for (bool big : {false, true}) SpriteAtlas::Register(Bear(v, big), [v, big] { return BearSprite(v, big); });
    SpriteAtlas::Register("balloon_thrower", ThrowerSprite);
    SpriteAtlas::Register("thrown_balloon", FlyingBalloonSprite);
    SpriteAtlas::Register("fish", [] { return FishSprite(false); });
    SpriteAtlas::Register("fish_asleep", [] { return FishSprite(true); });
    SpriteAtlas::Register("flying_bubble", FlyingBubbleSprite);
    SpriteAtlas::Register("magician_hat", HatSprite);
    SpriteAtlas::Register("carrot", CarrotSprite);
    SpriteAtlas::Register("potato", [] { return PotatoSprite(kPx); });
    SpriteAtlas::Register("potato_small", [] { return PotatoSprite(kPx / 2); });
    SpriteAtlas::Register("potato_farm", FarmSprite);
}

}  // namespace Quorvel
