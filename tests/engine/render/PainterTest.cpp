/*
 * Fills shapes into a small painter and checks the resulting pixels: total coverage against exact
 * areas, soft edges, blending, erasing, and the conversion to an SDL surface.
 */
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// Sums alpha over the canvas. With opaque paint each pixel adds the part of it that is covered, so
// the sum is the shape's area in pixels.
float Coverage(const Painter& p) {
    float sum = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) sum += p.PixelAt(x, y).a;
    return sum;
}

struct AreaCase {
    const char* what;
    Shape shape;
    float area;  // pixels
};

TEST(PainterTest, AntiAliasedCoverageMatchesTheShapesArea) {
    // Areas are worked out by hand. Rounding four corners of radius r removes (4 - pi) * r * r.
    // The outline of width 4 reaches 2 px to either side of the edge, giving a 44 px outer square
    // with corners of radius 2 around a 36 px hole.
    const AreaCase cases[] = {
        {"circle", Shape::Circle({32, 32}, 20), kPi * 400},
        {"box", Shape::Box(10.5f, 8.25f, 30, 20), 600},
        {"rounded box", Shape::Box(8, 8, 40, 40, 10), 1600 - (4 - kPi) * 100},
        {"triangle", Shape::Polygon({{8, 56}, {56, 56}, {32, 8}}), 0.5f * 48 * 48},
        {"capsule", Shape::Capsule({16, 32}, {48, 32}, 6), 32 * 12 + kPi * 36},
        {"ring by cut", Shape::Circle({32, 32}, 20).Cut(Shape::Circle({32, 32}, 10)), kPi * 300},
        {"outline band", Shape::Box(12, 12, 40, 40).Outline(4), 44 * 44 - (4 - kPi) * 4 - 36 * 36},
        {"box rotated 30 degrees", Shape::Box(16, 24, 32, 16).Rotate({32, 32}, 30), 512},
        {"grown circle", Shape::Circle({32, 32}, 10).Grow(5), kPi * 225},
    };
    for (const AreaCase& c : cases) {
        Painter p(64, 64);
        p.Fill(c.shape, Color{1, 1, 1, 1});
        EXPECT_NEAR(Coverage(p), c.area, c.area * 0.03f) << c.what;
    }
}

TEST(PainterTest, EdgesArePartialAndInsidesSolid) {
    Painter p(32, 32);
    // Pixel centres lie at half coordinates, so this circle is centred exactly on pixel (16, 16).
    p.Fill(Shape::Circle({16.5f, 16.5f}, 10), Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(p.PixelAt(16, 16).a, 1);
    EXPECT_FLOAT_EQ(p.PixelAt(0, 0).a, 0);
    // The pixel whose centre is 10 px out sits on the edge: half covered.
    EXPECT_NEAR(p.PixelAt(26, 16).a, 0.5f, 0.02f);
    EXPECT_NEAR(p.PixelAt(16, 6).a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(p.PixelAt(16, 16).r, 1);
}

TEST(PainterTest, PaintsCompositeAndErase) {
    Painter p(32, 32);
    p.Fill(Shape::Box(0, 0, 32, 32), Paint::Vertical({1, 0, 0, 1}, {0, 0, 1, 1}));
    EXPECT_GT(p.PixelAt(16, 1).r, 0.9f);
    EXPECT_GT(p.PixelAt(16, 30).b, 0.9f);
    p.Fill(Shape::Box(0, 0, 32, 32), Color{0, 1, 0, 0.5f});
    // Half-transparent green over opaque red gives half green, while the result stays fully
    // opaque.
    Color mixed = p.PixelAt(16, 1);
    EXPECT_NEAR(mixed.g, 0.5f, 0.02f);
    EXPECT_NEAR(mixed.a, 1, 1e-4f);
    p.Erase(Shape::Circle({16, 16}, 6));
    EXPECT_FLOAT_EQ(p.PixelAt(16, 16).a, 0);
    EXPECT_FLOAT_EQ(p.PixelAt(2, 2).a, 1);
}

TEST(PainterTest, SurfaceIsStraightAlphaWithBledEdges) {
    Painter p(16, 16);
    p.Fill(Shape::Box(4, 4, 8, 8), Color{1, 0.5f, 0, 0.5f});
    auto surface = p.ToSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
    SDL_Color inside = rendertest::PixelOf(*surface, 8, 8);
    // Colour is not multiplied by alpha: red stays 255 at half opacity, where premultiplied data
    // would hold about 128.
    EXPECT_EQ(inside.r, 255);
    EXPECT_NEAR(inside.g, 128, 1);
    EXPECT_NEAR(inside.a, 128, 1);
    // Transparent next to the shape, yet coloured like it: filtering blends to orange, not black.
    SDL_Color beside = rendertest::PixelOf(*surface, 2, 8);
    EXPECT_EQ(beside.a, 0);
    EXPECT_EQ(beside.r, 255);
    EXPECT_EQ(rendertest::PixelOf(*surface, 0, 0).r, 0);  // beyond the bleed
}

}  // namespace
}  // namespace engine
