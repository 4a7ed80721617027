/*
 * Checks where a sprite renderer puts its pixels: pivot, rotation, flips, scale, size override,
 * culling and clipping. Each test gives an object a renderer, runs a frame and samples one pixel
 * that must be covered and another that must not. World y points up while pixel y points down,
 * with the origin at (32, 32) and 16 pixels to a unit, so a point one unit above the origin is
 * pixel (32, 16).
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Painter.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using rendertest::Describe;
using rendertest::SameColor;
using rendertest::Sdl;

const Color kRed{1, 0, 0};

// One world unit of white whose pivot is its lower-left corner.
const Sprite* CornerPivotSprite() {
    // A pivot in the corner makes the sprite lopsided about its position, so turns and mirrorings
    // move it to another quadrant. With a centred pivot they would look the same.
    SpriteAtlas::Register("test_corner_pivot", [] {
        Painter p(16, 16);
        p.Fill(Shape::Box(-2, -2, 20, 20), Color{1, 1, 1, 1});
        return p.ToSprite(16, {0, 0});
    });
    return SpriteAtlas::Get("test_corner_pivot");
}

struct GeometryCase {
    const char* what;
    float rotation;
    bool flipX;
    Vec3 scale;
    Vec2 inside, outside;  // screen pixels; the world origin is (32, 32), a unit is 16 px
};

class SpriteRendererTest : public rendertest::RenderFixture {};

// Unrotated, the sprite covers x 32 to 48 and y 16 to 32, so (40, 24) is inside. A quarter turn or
// an x mirror moves it to x 16 to 32, a y mirror to y 32 to 48, and doubling stretches it to x 32
// to 64 and y 0 to 32, which takes in (60, 4).
TEST_F(SpriteRendererTest, PivotRotationFlipAndScalePlaceTheSprite) {
    const GeometryCase cases[] = {
        {"pivot at lower-left sits on the position", 0, false, Vec3::One(), {40, 24}, {24, 40}},
        {"a quarter turn counter-clockwise", 90, false, Vec3::One(), {24, 24}, {40, 24}},
        {"flipX mirrors about the pivot", 0, true, Vec3::One(), {24, 24}, {40, 24}},
        {"negative x scale mirrors like flipX", 0, false, {-1, 1, 1}, {24, 24}, {40, 24}},
        {"negative y scale mirrors downwards", 0, false, {1, -1, 1}, {40, 40}, {40, 24}},
        {"scale enlarges from the pivot", 0, false, {2, 2, 1}, {60, 4}, {24, 40}},
    };
    const Sprite* sprite = CornerPivotSprite();
    for (const GeometryCase& c : cases) {
        GameObject& go = world.CreateObject(c.what);
        go.transform().setLocalRotation(c.rotation);
        go.transform().setLocalScale(c.scale);
        auto& r = go.AddComponent<SpriteRenderer>(sprite);
        r.color = kRed;
        r.flipX = c.flipX;
        Frame();
        SDL_Color in = Pixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y));
        SDL_Color out = Pixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y));
        EXPECT_TRUE(SameColor(in, Sdl(kRed))) << c.what << ": inside " << Describe(in);
        EXPECT_TRUE(SameColor(out, Sdl(kBackground))) << c.what << ": outside " << Describe(out);
        go.Destroy();
        // Lets a frame pass without the object, so the next case is not sampled over this one.
        Frame();
    }
}

TEST_F(SpriteRendererTest, SizeOverrideAndParentScaleSetTheDrawnSize) {
    GameObject& parent = world.CreateObject("parent");
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& bar = parent.CreateChild("bar");
    bar.transform().setLocalRotation(90);
    auto& r = bar.AddComponent<SpriteRenderer>(SpriteAtlas::Get("white"));
    r.color = kRed;
    r.size = Vec2{1, 0.25f};  // 2 x 0.5 world units after the parent's scale, turned upright
    // drawSize() is the local size before any transform; the parent's scale and the turn appear in
    // worldBounds().
    EXPECT_EQ(r.drawSize(), (Vec2{1, 0.25f}));
    Rect b = r.worldBounds();
    EXPECT_NEAR(b.width, 0.5f, 1e-4f);
    EXPECT_NEAR(b.height, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Center().x, 0, 1e-4f);
    Frame();
    // The upright bar covers x 28 to 36 and y 16 to 48, so 12 pixels up is inside and 12 pixels
    // left is outside.
    EXPECT_TRUE(SameColor(Pixel(32, 32 - 12), Sdl(kRed)));  // within a unit above the centre
    EXPECT_TRUE(SameColor(Pixel(32 - 12, 32), Sdl(kBackground)));
}

TEST_F(SpriteRendererTest, NoSpriteOrOffScreenDrawsNothing) {
    world.CreateObject("empty").AddComponent<SpriteRenderer>();
    // Fifty units to the right is 800 pixels from the centre, far outside the view.
    Square("far away", kRed, 0, 1, 50, 0);
    Frame();
    // Both renderers are visited; they drop out before issuing a draw call.
    EXPECT_EQ(pipeline.lastFrameRenderers(), 2);
    EXPECT_EQ(pipeline.lastFrameDrawCalls(), 0);
}

TEST_F(SpriteRendererTest, AClipRectKeepsTheSpriteInsideItAndLeavesLaterDrawingUnclipped) {
    // Two units of red left of the origin, cut at world y 0: only its lower half shows.
    SpriteRenderer& r = Square("cut", kRed, 0, 2, -1, 0);
    // The clip is in world units and spans y -10 to 0. The sprite covers pixels y 16 to 48, so the
    // part from 32 to 48 remains: (16, 40) is red and (16, 24) is background.
    r.clipRect = Rect{-10, -10, 20, 10};
    // Drawn after it, right of the origin and unclipped.
    Square("whole", kRed, 1, 2, 1, 0);
    Frame();
    EXPECT_TRUE(SameColor(Pixel(16, 40), Sdl(kRed))) << Describe(Pixel(16, 40));
    EXPECT_TRUE(SameColor(Pixel(16, 24), Sdl(kBackground))) << "above the clip: " << Describe(Pixel(16, 24));
    // This pixel is above the clip line, so it would be missing if the first sprite's clip were
    // still in force.
    EXPECT_TRUE(SameColor(Pixel(48, 24), Sdl(kRed))) << "the next sprite is drawn whole";

    // A clip that does not meet the sprite hides it completely; it is not treated as having no
    // clip.
    r.clipRect = Rect{20, 20, 1, 1};  // nowhere near it
    Frame();
    EXPECT_TRUE(SameColor(Pixel(16, 40), Sdl(kBackground)));
    r.clipRect.reset();
    Frame();
    EXPECT_TRUE(SameColor(Pixel(16, 24), Sdl(kRed)));
}

}  // namespace
}  // namespace engine
