/*
 * Draws lines through the render fixture and reads pixels back to see where the segments land. It
 * covers world and local space, and how the point list grows.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using rendertest::Describe;
using rendertest::SameColor;
using rendertest::Sdl;

class LineRendererTest : public rendertest::RenderFixture {};

TEST_F(LineRendererTest, DrawsEachSegmentInWorldOrLocalSpace) {
    GameObject& go = world.CreateObject("line");
    go.transform().setPosition({0, 1, 0});  // one unit up: 16 px
    auto& line = go.AddComponent<LineRenderer>();
    line.color = Color{1, 1, 0};
    line.width = 0.25f;
    // An L shape: from the left to the centre, then down. At 16 px per unit with the origin at
    // (32, 32), the pixels tested below are the middles of the two segments.
    line.SetPositions({{-1.5f, 0, 0}, {0, 0, 0}, {0, -1.5f, 0}});
    EXPECT_EQ(line.positionCount(), 3);

    Frame();  // world space: the object's position does not matter
    EXPECT_TRUE(SameColor(Pixel(20, 32), Sdl(line.color))) << Describe(Pixel(20, 32));
    EXPECT_TRUE(SameColor(Pixel(32, 44), Sdl(line.color))) << Describe(Pixel(32, 44));
    // Right of the corner, where no segment runs.
    EXPECT_TRUE(SameColor(Pixel(44, 32), Sdl(kBackground)));

    line.useWorldSpace = false;
    Frame();
    EXPECT_TRUE(SameColor(Pixel(20, 16), Sdl(line.color))) << Describe(Pixel(20, 16));
    EXPECT_TRUE(SameColor(Pixel(20, 32), Sdl(kBackground)));
    std::vector<Vec3> w = line.WorldPositions();
    // Local -1.5 plus the object's height of 1.
    EXPECT_FLOAT_EQ(w[2].y, -0.5f);
}

TEST_F(LineRendererTest, SetPositionGrowsAndFewerThanTwoPointsDrawNothing) {
    auto& line = world.CreateObject("line").AddComponent<LineRenderer>();
    line.SetPosition(0, {0, 0, 0});
    Frame();
    EXPECT_EQ(pipeline.lastFrameDrawCalls(), 0);
    // Writing index 3 of a one-point line extends it to four points.
    line.SetPosition(3, {1, 1, 0});
    EXPECT_EQ(line.positionCount(), 4);
    EXPECT_EQ(line.GetPosition(3), (Vec3{1, 1, 0}));
    Frame();
    EXPECT_GT(pipeline.lastFrameDrawCalls(), 0);
}

}  // namespace
}  // namespace engine
