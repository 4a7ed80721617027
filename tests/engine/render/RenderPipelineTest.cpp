/*
 * Builds small worlds of coloured squares, runs a frame and reads pixels back to check what the
 * pipeline drew and in which order. The fixture supplies the world, camera and pipeline that the
 * tests share; a typical test places squares, calls Frame() and then compares single pixels and
 * the pipeline's counters. The world origin lands on pixel (32, 32), so squares centred there
 * compete for that pixel and its colour tells which was drawn last. Set-up has to come before
 * Frame(), because pixels and counters describe frames already run.
 */
#include "engine/render/RenderPipeline.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using rendertest::Describe;
using rendertest::RenderFixture;
using rendertest::SameColor;
using rendertest::Sdl;

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

using RenderPipelineTest = RenderFixture;

// Nothing is placed in the world, so even the corner pixel must hold the camera's background and
// not a leftover of an earlier frame.
TEST_F(RenderPipelineTest, ClearsToTheMainCameraBackground) {
    Frame();
    EXPECT_TRUE(SameColor(Pixel(0, 0), Sdl(kBackground))) << Describe(Pixel(0, 0));
    EXPECT_EQ(pipeline.framesDrawn(), 1);
}

// Two overlapping squares: which colour shows where they overlap.
struct OrderCase {
    const char* what;
    int firstOrder, secondOrder;  // `first` is earlier in the hierarchy
    bool secondIsChild;           // second is a child of first instead of a later root
    // Colour at the centre, where both squares lie, so it names the one drawn last.
    Color expected;
};

// Sorting order is compared first and hierarchy only breaks ties. With orders 5 and 0 the earlier
// red square is drawn last and wins; with -3 and -1 the green one has the higher order and wins.
TEST_F(RenderPipelineTest, DrawsBySortingOrderThenHierarchy) {
    const OrderCase cases[] = {
        {"equal order: later root on top", 0, 0, false, kGreen},
        {"equal order: child over parent", 0, 0, true, kGreen},
        {"higher order wins over hierarchy", 5, 0, false, kRed},
        {"higher order wins over parenthood", 1, 0, true, kRed},
        {"negative orders sort too", -3, -1, false, kGreen},
    };
    for (const OrderCase& c : cases) {
        GameObject& first = world.CreateObject("first");
        Square(first, kRed, c.firstOrder);
        GameObject& second = c.secondIsChild ? first.CreateChild("second") : world.CreateObject("second");
        // One unit is 16 pixels, so this square spans pixels 24 to 40 and leaves the larger first
        // square visible at x = 20, which is sampled below.
        Square(second, kGreen, c.secondOrder, 1.0f);
        Frame();
        EXPECT_TRUE(SameColor(Pixel(32, 32), Sdl(c.expected))) << c.what << ": " << Describe(Pixel(32, 32));
        // Outside the smaller square the first one shows.
        EXPECT_TRUE(SameColor(Pixel(32 - 12, 32), Sdl(kRed))) << c.what;
        first.Destroy();
        // A child goes away with its parent, so only a second root needs its own Destroy().
        if (!c.secondIsChild) second.Destroy();
        // Runs a frame without the pair, so that the next case starts from an empty world.
        Frame();
    }
}

TEST_F(RenderPipelineTest, LaterScenesDrawOverEarlierOnes) {
    // The builder runs when the scene is loaded. The square is one unit wide and has order 0, so
    // its place on top comes from its scene and not from a raised order.
    world.scenes().Register("Over", [this](Scene& s) { Square(s.CreateObject("top"), kBlue, 0, 1); });
    Square("bottom", kRed);
    // Additive loading keeps the scene that holds the red square; replacing it would leave nothing
    // to draw over.
    world.scenes().LoadScene("Over", LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(SameColor(Pixel(32, 32), Sdl(kBlue))) << Describe(Pixel(32, 32));
}

// Each hidden square gets a higher order than the one before, so any of them drawn by mistake
// would cover the red one at the centre.
TEST_F(RenderPipelineTest, SkipsInactiveDisabledAndTransparentRenderers) {
    Square("under", kRed);
    GameObject& parent = world.CreateObject("parent");
    Square(parent.CreateChild("inactiveParent"), kGreen, 1);
    // The child stays active itself and is hidden through its parent alone.
    parent.SetActive(false);
    Square("disabled", kBlue, 2).setEnabled(false);
    Square("clear", kGreen.WithAlpha(0), 3);
    Frame();
    EXPECT_TRUE(SameColor(Pixel(32, 32), Sdl(kRed))) << Describe(Pixel(32, 32));
    EXPECT_EQ(pipeline.lastFrameRenderers(), 2);  // the red one and the transparent one were visited
    // The transparent square passes the activity checks but issues no draw call, which is why two
    // visits give one call.
    EXPECT_EQ(pipeline.lastFrameDrawCalls(), 1);
}

TEST_F(RenderPipelineTest, OverlayDrawsAfterTheWorld) {
    // The high order shows that the overlay is not sorted against sprites: it still comes out on
    // top.
    Square("world", kRed, 1000);
    int raised = 0;
    auto c = pipeline.overlay.Connect([&](RenderDevice& d) {
        ++raised;
        // Covers pixels 28 to 35, so (32, 32) shows the overlay while (24, 32) still shows the
        // world.
        d.FillRect({28, 28, 8, 8}, kBlue);
    });
    Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(RenderPipeline::Current(), &pipeline);
    EXPECT_TRUE(SameColor(Pixel(32, 32), Sdl(kBlue)));
    EXPECT_TRUE(SameColor(Pixel(24, 32), Sdl(kRed)));
}

TEST_F(RenderPipelineTest, WithoutACameraOnlyTheOverlayDraws) {
    Square("world", kRed);
    // With no enabled camera the red square is left out and the frame is cleared to
    // fallbackBackground, yet the overlay signal is still raised.
    camera->setEnabled(false);
    auto c = pipeline.overlay.Connect([](RenderDevice& d) { d.FillRect({0, 0, 4, 4}, kGreen); });
    Frame();
    EXPECT_TRUE(SameColor(Pixel(32, 32), Sdl(pipeline.fallbackBackground)));
    EXPECT_TRUE(SameColor(Pixel(1, 1), Sdl(kGreen)));
}

TEST_F(RenderPipelineTest, CapturesTheNextFrameAsPng) {
    Square("red", kRed);
    auto c = pipeline.overlay.Connect([](RenderDevice& d) { d.FillRect({0, 0, 8, 8}, kGreen); });
    std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/pipeline-capture.png";
    // Removes the result of an earlier run, so a file found afterwards must come from this
    // capture.
    std::filesystem::remove(path);
    // This only makes a request; the file is written during the next Frame(), after the overlay
    // has drawn.
    pipeline.CaptureNextFrame(path);
    Frame();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a surface format to suit the file, so the pixels are converted to a known
    // byte order before they are read. The shared_ptr frees the converted copy and the loaded one
    // is freed by hand.
    std::shared_ptr<SDL_Surface> png(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(png->w, kSize);
    EXPECT_EQ(png->h, kSize);
    // The file holds the whole frame: world and overlay, fully opaque.
    EXPECT_TRUE(SameColor(rendertest::PixelOf(*png, 32, 32), Sdl(kRed)));
    EXPECT_TRUE(SameColor(rendertest::PixelOf(*png, 2, 2), Sdl(kGreen)));
    // This pixel lies outside the overlay's 8 x 8 square, so it checks that the cleared background
    // is written opaque too.
    EXPECT_EQ(rendertest::PixelOf(*png, 60, 2).a, 255);
    EXPECT_EQ(pipeline.failedCaptures(), 0);

    // Only that frame: the next one writes nothing.
    std::filesystem::remove(path);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A failed write raises failedCaptures() and leaves the frame itself counted as drawn.
TEST_F(RenderPipelineTest, AnUnwritableCaptureIsCountedNotFatal) {
    pipeline.CaptureNextFrame("/nonexistent-dir/shot.png");
    Frame();
    EXPECT_EQ(pipeline.failedCaptures(), 1);
    EXPECT_EQ(pipeline.framesDrawn(), 1);
}

TEST_F(RenderPipelineTest, KeepsScreenAtTheDeviceSize) {
    // A deliberately wrong size: drawing a frame must put the device's own size back.
    Screen::SetSize(999, 333);
    Frame();
    EXPECT_EQ(Screen::width(), kSize);
    EXPECT_EQ(Screen::height(), kSize);
}

// Uninstalling clears Current(), and stepping the world afterwards no longer reaches this
// pipeline, so its frame counter stays at 0.
TEST_F(RenderPipelineTest, UninstalledPipelineDrawsNothing) {
    pipeline.Uninstall();
    EXPECT_EQ(RenderPipeline::Current(), nullptr);
    Frame();
    EXPECT_EQ(pipeline.framesDrawn(), 0);
}

}  // namespace
}  // namespace engine
