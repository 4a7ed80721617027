/*
 * Paints the effect and mascot sprites, one function per picture, and registers those functions
 * with the atlas under the names in EffectArt. The functions share a few colours so that
 * separately drawn parts match when they are put together. Within a picture, later fills cover
 * earlier ones, so the order of the calls is part of the drawing.
 */
#include "game/match/effects/EffectArt.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

namespace Quorvel {

namespace {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Shape;
using engine::Sprite;
using engine::Vec2;

// The colour channels run from 0 to 255, but alpha runs from 0 to 1.
Color Rgb(int r, int g, int b, float a = 1) { return Color::RGBA8(r, g, b).WithAlpha(a); }

const Color kInk = Rgb(40, 26, 30);
// Used for the lower end of the head's gradient and for the lids, so a closed eye blends into the
// face.
const Color kShell = Rgb(92, 62, 120);
const Color kLight = Rgb(255, 236, 110);
const Color kWhite{1, 1, 1, 1};

Sprite Glow() {
    Painter p(256, 256);
    // The light reaches zero alpha at radius 126, just inside the 128-pixel half width, so the
    // square canvas leaves no visible edge.
    p.Fill(Shape::Circle({128, 128}, 126), Paint::Radial({128, 128}, 126, kLight.WithAlpha(0.75f), kLight.WithAlpha(0)));
    return p.ToSprite();
}

// A round head over a glowing tail, with two antennae; the face is left to the eyes and mouth.
Sprite Body() {
    Painter p(256, 256);
    const Shape tail = Shape::Ellipse({128, 178}, {70, 62});
    const Shape head = Shape::Circle({128, 104}, 78);
    // Drawn before the head, which then hides the lower ends: they start at y = 40, while the head
    // reaches up to 104 - 78 = 26.
    for (float side : {-1.0f, 1.0f}) {
        p.Fill(Shape::Capsule({128 + side * 30, 40}, {128 + side * 62, 6}, 5), kInk);
        p.Fill(Shape::Circle({128 + side * 62, 8}, 9), kLight);
    }
    // One shadow for the joined outline; two separate ones would darken where head and tail
    // overlap.
    p.Shadow(head.Union(tail), {0, 5}, 7, Rgb(0, 0, 0, 0.35f));
    // The shape grown by 4 goes under the shape itself and shows as a 4-pixel rim. The head
    // follows the tail and covers its upper part.
    p.Fill(tail.Grow(4), Rgb(150, 120, 30));
    p.Fill(tail, Paint::Radial({128, 190}, 70, kWhite, kLight));
    p.Fill(head.Grow(4), kInk);
    p.Fill(head, Paint::Vertical(Rgb(140, 108, 176), kShell));
    p.Fill(Shape::Ellipse({98, 62}, {26, 14}).Rotate({98, 62}, -25), kWhite.WithAlpha(0.35f));
    // Cheeks.
    for (float side : {-1.0f, 1.0f}) p.Fill(Shape::Ellipse({128 + side * 52, 132}, {14, 9}), Rgb(255, 140, 170, 0.6f));
    return p.ToSprite();
}

Sprite Wing() {
    Painter p(128, 192);
    const Shape wing = Shape::Ellipse({64, 96}, {50, 90});
    // Partly transparent, so what lies behind the wing shows through.
    p.Fill(wing, Paint::Vertical(Rgb(220, 240, 255, 0.75f), Rgb(170, 210, 255, 0.45f)));
    p.Fill(wing.Outline(4), Rgb(255, 255, 255, 0.9f));
    p.Fill(Shape::Capsule({64, 30}, {64, 160}, 2), Rgb(255, 255, 255, 0.6f));
    return p.ToSprite();
}

Sprite Eye() {
    Painter p(64, 64);
    // An ink disc of radius 30 under a white one of 26 leaves a 4-pixel rim. The pupil is a
    // separate sprite so that it can move over the eye.
    p.Fill(Shape::Circle({32, 32}, 30), kInk);
    p.Fill(Shape::Circle({32, 32}, 26), kWhite);
    return p.ToSprite();
}

Sprite Pupil() {
    Painter p(32, 32);
    p.Fill(Shape::Circle({16, 16}, 15), kInk);
    p.Fill(Shape::Circle({11, 10}, 5), kWhite);
    return p.ToSprite();
}

// A closed eye: the shell's colour over the eye with a dark lash line.
Sprite Lid() {
    // The same canvas and outer radius as the eye, so a lid shown at the eye's size covers it
    // completely.
    Painter p(64, 64);
    p.Fill(Shape::Circle({32, 32}, 30), kInk);
    p.Fill(Shape::Circle({32, 32}, 27), kShell);
    // Clipping the ring to y >= 30 keeps only its lower arc, which dips to about y = 46 as the
    // lash line.
    p.Fill(Shape::Circle({32, 24}, 22).Outline(5).Intersect(Shape::Box(0, 30, 64, 34)), kInk);
    return p.ToSprite();
}

// Mouths are drawn in a 96 x 48 box: a smile, a flat line, a frown and a round "oh".
Sprite Mouth(int kind) {
    // The smile and the frown are rings clipped to one arc. The smile's ring is centred on the top
    // edge and keeps its bottom, lowest at y = 34; the frown's is centred below the canvas at y =
    // 52 and keeps its top, highest at about y = 22. A kind other than 0 to 2 gives the open
    // mouth.
    Painter p(96, 48);
    switch (kind) {
        case 0: p.Fill(Shape::Circle({48, 0}, 34).Outline(8).Intersect(Shape::Box(0, 14, 96, 34)), kInk); break;
        case 1: p.Fill(Shape::Capsule({30, 24}, {66, 24}, 4), kInk); break;
        case 2: p.Fill(Shape::Circle({48, 52}, 30).Outline(8).Intersect(Shape::Box(0, 0, 96, 36)), kInk); break;
        default:
            p.Fill(Shape::Ellipse({48, 24}, {16, 19}), kInk);
            p.Fill(Shape::Ellipse({48, 32}, {10, 8}), Rgb(230, 90, 110));
            break;
    }
    return p.ToSprite();
}

Sprite Sparkle() {
    Painter p(128, 128);
    // The soft glow goes first and reaches past the star's points, 62 against 56.
    p.Fill(Shape::Circle({64, 64}, 62), Paint::Radial({64, 64}, 62, kLight.WithAlpha(0.8f), kLight.WithAlpha(0)));
    p.Fill(Shape::Star({64, 64}, 56, 12, 4), Paint::Radial({64, 64}, 56, kWhite, kLight));
    return p.ToSprite();
}

// A ribbon with folded ends, for the level-complete banner.
Sprite Banner() {
    Painter p(512, 160);
    const Color red = Rgb(226, 64, 84), dark = Rgb(150, 30, 50);
    // The two tails mirror each other through `side`. On the right x is 456, the tips reach 510
    // and the notch lies at 492; the band drawn afterwards covers the inner ends.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 256 + side * 200;
        const Shape tail = Shape::Polygon({{x, 50}, {x + side * 54, 50}, {x + side * 36, 95}, {x + side * 54, 140}, {x, 140}});
        p.Fill(tail, dark);
    }
    const Shape band = Shape::Box(40, 20, 432, 100, 14);
    p.Shadow(band, {0, 6}, 8, Rgb(0, 0, 0, 0.4f));
    p.Fill(band.Grow(4), Rgb(255, 220, 120));
    p.Fill(band, Paint::Vertical(Rgb(250, 100, 110), red));
    p.Fill(Shape::Box(56, 30, 400, 16, 8), kWhite.WithAlpha(0.25f));
    return p.ToSprite();
}

}  // namespace

void EffectArt::Register() {
    // The flag lasts for the whole process: later calls return before they touch the atlas.
    static bool done = false;
    if (done) return;
    done = true;
    engine::SpriteAtlas::Register(kGlow, Glow);
    engine::SpriteAtlas::Register(kBody, Body);
    engine::SpriteAtlas::Register(kWing, Wing);
    engine::SpriteAtlas::Register(kEye, Eye);
    engine::SpriteAtlas::Register(kPupil, Pupil);
    engine::SpriteAtlas::Register(kLid, Lid);
    // The atlas is given functions without arguments, so each mouth is wrapped with its kind.
    engine::SpriteAtlas::Register(kMouthSmile, [] { return Mouth(0); });
    engine::SpriteAtlas::Register(kMouthFlat, [] { return Mouth(1); });
    engine::SpriteAtlas::Register(kMouthSad, [] { return Mouth(2); });
    engine::SpriteAtlas::Register(kMouthOpen, [] { return Mouth(3); });
    engine::SpriteAtlas::Register(kSparkle, Sparkle);
    engine::SpriteAtlas::Register(kBanner, Banner);
}

}  // namespace Quorvel
