#include "engine/render/RenderDevice.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Painter.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using rendertest::PixelOf;
using rendertest::SameColor;
using rendertest::Sdl;

const Color kBlack{0, 0, 0}, kRed{1, 0, 0}, kGreen{0, 1, 0};

TEST(RenderDeviceTest, ScreenshotIsAPngOfTheDeviceSize) {
    auto device = RenderDevice::CreateHeadless(48, 80);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->width(), 48);
    EXPECT_EQ(device->height(), 80);
    device->BeginFrame(kBlack);
    device->FillRect({0, 40, 48, 40}, kRed);
    std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/device-shot.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(device->SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    std::shared_ptr<SDL_Surface> png(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(png->w, 48);
    EXPECT_EQ(png->h, 80);
    EXPECT_TRUE(SameColor(PixelOf(*png, 10, 10), Sdl(kBlack)));
    EXPECT_TRUE(SameColor(PixelOf(*png, 10, 70), Sdl(kRed)));

    EXPECT_FALSE(device->SavePng("/nonexistent-dir/x.png"));
}

// A 6 x 6 image: a red frame two pixels wide around a green middle.
Sprite FramedSprite() {
    Painter p(6, 6);
    p.Fill(Shape::Box(-1, -1, 8, 8), kRed, 0.01f);
    p.Fill(Shape::Box(2, 2, 2, 2), kGreen, 0.01f);
    return p.ToSprite(6, {0.5f, 0.5f}, {2, 2, 2, 2});
}

TEST(RenderDeviceTest, SlicedSpritesKeepTheirEdges) {
    Sprite s = FramedSprite();
    auto device = RenderDevice::CreateHeadless(64, 32);
    device->BeginFrame(kBlack);
    device->DrawSpriteSliced(s, {0, 0, 64, 32}, {1, 1, 1, 1}, 2);  // edges 4 px wide
    auto frame = device->ReadPixels();
    EXPECT_TRUE(SameColor(PixelOf(*frame, 1, 16), Sdl(kRed)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 62, 16), Sdl(kRed)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 32, 1), Sdl(kRed)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 8, 16), Sdl(kGreen), 40));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 32, 16), Sdl(kGreen), 40));
    EXPECT_EQ(device->drawCalls(), 1);

    // Stretched whole, the frame would be a third of each side.
    device->BeginFrame(kBlack);
    device->DrawSprite(s, {0, 0, 64, 32}, 0, {1, 1, 1, 1});
    frame = device->ReadPixels();
    EXPECT_TRUE(SameColor(PixelOf(*frame, 8, 16), Sdl(kRed), 40));
}

TEST(RenderDeviceTest, TexturesAreMadeOncePerImageAndForgotten) {
    auto device = RenderDevice::CreateHeadless(16, 16);
    Sprite s = FramedSprite();
    SDL_Texture* t = device->TextureFor(s.image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(device->TextureFor(s.image), t);
    EXPECT_EQ(device->cachedTextureCount(), 1u);
    device->ForgetTexture(s.image.get());
    EXPECT_EQ(device->cachedTextureCount(), 0u);
    EXPECT_NE(device->TextureFor(s.image), nullptr);
    EXPECT_EQ(device->TextureFor(nullptr), nullptr);
}

TEST(RenderDeviceTest, TintMultipliesAndPrimitivesDraw) {
    auto device = RenderDevice::CreateHeadless(32, 32);
    Sprite s = FramedSprite();
    device->BeginFrame(kBlack);
    device->DrawSprite(s, {0, 0, 6, 6}, 0, {0.5f, 0.5f, 0.5f, 1});
    device->DrawLine({0, 20}, {31, 20}, 3, kGreen);
    device->FillCircle({24, 8}, 5, kRed);
    device->SetClip(SDL_Rect{0, 28, 8, 4});
    device->FillRect({0, 0, 32, 32}, kGreen);
    device->SetClip(std::nullopt);
    auto frame = device->ReadPixels();
    SDL_Color tinted = PixelOf(*frame, 0, 0);
    EXPECT_NEAR(tinted.r, 128, 3);
    EXPECT_EQ(tinted.g, 0);
    EXPECT_TRUE(SameColor(PixelOf(*frame, 16, 20), Sdl(kGreen)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 24, 8), Sdl(kRed)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 16, 8), Sdl(kBlack)));
    EXPECT_TRUE(SameColor(PixelOf(*frame, 2, 30), Sdl(kGreen)));   // inside the clip
    EXPECT_TRUE(SameColor(PixelOf(*frame, 20, 30), Sdl(kBlack)));  // clipped away
    EXPECT_EQ(device->drawCalls(), 4);
}

}  // namespace
}  // namespace engine
