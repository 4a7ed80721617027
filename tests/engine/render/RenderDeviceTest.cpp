#include "engine/render/RenderDevice.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Painter.h"
#include "engine/render/PixelBlend.h"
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

    // Headless, a texture is a copy of its image: one not asked for in a while goes, though its
    // image lives on, while one asked for every frame stays.
    Sprite other = FramedSprite();
    for (int frame = 0; frame < 400; ++frame) {
        device->BeginFrame(kBlack);
        device->TextureFor(other.image);
    }
    EXPECT_EQ(device->cachedTextureCount(), 1u);
    EXPECT_NE(device->TextureFor(s.image), nullptr);
    EXPECT_EQ(device->cachedTextureCount(), 2u);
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

// 64 x 64: red grows to the right, green downwards, alpha from 160 on the left to 255 on the
// right. Smooth everywhere, so any good resampling of it agrees with any other. Its 12-pixel
// border is used only when it is drawn nine-sliced.
Sprite GradientSprite() {
    Sprite s;
    s.image.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* p = static_cast<uint8_t*>(s.image->pixels) + y * s.image->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 128;
            p[3] = static_cast<uint8_t>(160 + x * 95 / 63);
        }
    s.rect = {0, 0, 64, 64};
    s.border = {12, 12, 12, 12};
    return s;
}

struct ScaledCase {
    const char* name;
    SDL_FRect dst;
    bool flipX = false, flipY = false;
    std::optional<SDL_Rect> clip = std::nullopt;
    float borderScale = 0;  // above 0: nine-sliced
};

void DrawCase(RenderDevice& d, const Sprite& s, const ScaledCase& c, Color tint) {
    d.BeginFrame({0.2f, 0.4f, 0.6f});
    d.SetClip(c.clip);
    if (c.borderScale > 0) d.DrawSpriteSliced(s, c.dst, tint, c.borderScale);
    else d.DrawSprite(s, c.dst, 0, tint, c.flipX, c.flipY);
}

// The direct path (copies made once, blended into the frame) shows what SDL's own blitters show.
// Each layout is copied once, at its third frame, however its tint and alpha change afterwards;
// a nine-slice is copied piece by piece.
TEST(RenderDeviceTest, DirectScaledDrawsMatchSdlAndFollowTheTint) {
    const ScaledCase cases[] = {
        {"shrunk", {5, 7, 40, 24}},
        {"grown", {3, 2, 90, 74}},
        {"mirrored", {10, 4, 36, 48}, true, false},
        {"upside down, grown", {0, 0, 100, 80}, false, true},
        {"clipped", {5, 7, 40, 40}, false, false, SDL_Rect{12, 20, 20, 9}},
        {"sliced, middle shrunk", {5, 7, 60, 30}, false, false, std::nullopt, 1},
        {"sliced, edges and middle grown", {0, 0, 100, 80}, false, false, std::nullopt, 1.5f},
    };
    const Color tints[] = {{1, 1, 1, 1}, {0.5f, 1, 0.25f, 1}, {1, 1, 1, 0.5f}, {0.3f, 0.6f, 0.9f, 0.7f}};
    Sprite s = GradientSprite();
    auto sdl = RenderDevice::CreateHeadless(100, 80), direct = RenderDevice::CreateHeadless(100, 80);
    sdl->SetDirectPixels(false);
    ASSERT_TRUE(direct->directPixels());
    uint64_t madeBefore = 0, madeAtThirdFrame = 0;
    for (const ScaledCase& c : cases) {
        // Its first two frames: drawn by SDL, not copied yet; a nine-slice whole, none of its
        // pieces blended.
        for (int frame = 0; frame < 2; ++frame) {
            DrawCase(*direct, s, c, tints[0]);
            DrawCase(*sdl, s, c, tints[0]);
            EXPECT_EQ(direct->scaledSprites().builds(), madeBefore) << c.name;
            auto want = sdl->ReadPixels(), got = direct->ReadPixels();
            int differing = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x) differing += !SameColor(PixelOf(*want, x, y), PixelOf(*got, x, y), 0);
            EXPECT_EQ(differing, 0) << c.name;
        }
        for (const Color& tint : tints) {
            DrawCase(*sdl, s, c, tint);
            DrawCase(*direct, s, c, tint);
            auto want = sdl->ReadPixels(), got = direct->ReadPixels();
            // The outermost pixels depend on how each filter treats the edge: compare inside them.
            int worst = 0, wx = 0, wy = 0;
            for (int y = static_cast<int>(c.dst.y) + 1; y < static_cast<int>(c.dst.y + c.dst.h) - 1 && y < 80; ++y)
                for (int x = static_cast<int>(c.dst.x) + 1; x < static_cast<int>(c.dst.x + c.dst.w) - 1 && x < 100; ++x) {
                    SDL_Color a = PixelOf(*want, x, y), b = PixelOf(*got, x, y);
                    int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    if (diff > worst) worst = diff, wx = x, wy = y;
                }
            // SDL's blitters truncate where the direct path rounds, so SDL runs a few levels darker.
            EXPECT_LE(worst, 6) << c.name << " tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a
                                << ": at " << wx << "," << wy << " SDL " << rendertest::Describe(PixelOf(*want, wx, wy))
                                << " direct " << rendertest::Describe(PixelOf(*got, wx, wy));
            if (&tint == &tints[0]) madeAtThirdFrame = direct->scaledSprites().builds();
        }
        EXPECT_GT(madeAtThirdFrame, madeBefore) << c.name;
        EXPECT_EQ(direct->scaledSprites().builds(), madeAtThirdFrame) << c.name;
        madeBefore = madeAtThirdFrame;
    }
}

// A sprite at its own size is blended straight from its image: the frame is the one a resampled
// copy at that size would give, byte for byte, from its very first frame, and no copy is made.
// The image runs through every alpha and many colours; the sprite is a region inside it.
TEST(RenderDeviceTest, SpritesAtTheirOwnSizeDrawLikeTheirCopyWithoutOne) {
    Sprite s;
    s.image.reset(SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            auto* p = static_cast<uint8_t*>(s.image->pixels) + y * s.image->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x * 37 + y * 11), p[1] = static_cast<uint8_t>(255 - x * 5 - y * 3);
            p[2] = static_cast<uint8_t>(x * y * 7), p[3] = static_cast<uint8_t>((x + y * 40) * 7 % 256);
        }
    s.rect = {3, 2, 33, 17};
    s.border = {5, 4, 6, 3};
    struct Case {
        const char* name;
        float x, y;
        bool flipX = false, flipY = false, sliced = false;
        std::optional<SDL_Rect> clip = std::nullopt;
    };
    const Case cases[] = {
        {"plain", 4, 5},
        {"mirrored", 10, 1, true},
        {"upside down and mirrored", 0, 3, true, true},
        {"half off the left and top", -9, -6},
        {"clipped", 6, 4, false, true, false, SDL_Rect{12, 9, 15, 7}},
        {"nine-sliced at its own size", 5, 2, false, false, true},
    };
    const Color tints[] = {{1, 1, 1, 1}, {0.4f, 1, 0.7f, 0.6f}};
    const Color clear{0.2f, 0.5f, 0.7f};
    auto device = RenderDevice::CreateHeadless(48, 28);
    ScaledSpriteCache copies(ScaledSpriteCache::kDefaultBudget, false);
    for (const Case& c : cases)
        for (const Color& tint : tints) {
            const SDL_FRect dst{c.x, c.y, static_cast<float>(s.rect.w), static_cast<float>(s.rect.h)};
            device->BeginFrame(clear);
            device->SetClip(c.clip);
            if (c.sliced) device->DrawSpriteSliced(s, dst, tint);
            else device->DrawSprite(s, dst, 0, tint, c.flipX, c.flipY);
            auto got = device->ReadPixels();

            ScaledLayout layout;
            layout.width = s.rect.w, layout.height = s.rect.h;
            layout.flipX = c.flipX, layout.flipY = c.flipY;
            const PremultipliedImage* copy = copies.Get(s, layout);
            ASSERT_NE(copy, nullptr);
            std::shared_ptr<SDL_Surface> want(SDL_CreateRGBSurfaceWithFormat(0, 48, 28, 32, SDL_PIXELFORMAT_RGBA32),
                                              SDL_FreeSurface);
            FillPixels(*want, {0, 0, 48, 28}, Sdl(clear));
            SDL_Rect area{0, 0, 48, 28};
            if (c.clip) SDL_IntersectRect(&area, &*c.clip, &area);
            SDL_Color tintBytes = Sdl(tint);
            tintBytes.a = static_cast<uint8_t>(tint.a * 255 + 0.5f);
            BlendImage(*want, area, *copy, static_cast<int>(c.x), static_cast<int>(c.y), tintBytes);

            int differing = 0;
            for (int y = 0; y < 28; ++y)
                for (int x = 0; x < 48; ++x) {
                    SDL_Color a = PixelOf(*want, x, y), b = PixelOf(*got, x, y);
                    if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
                }
            EXPECT_EQ(differing, 0) << c.name << " tint alpha " << tint.a;
        }
    EXPECT_EQ(device->scaledSprites().builds(), 0u);
    EXPECT_EQ(device->scaledSprites().bytes(), 0u);
}

// What the direct path keeps of an image, a resampled copy or the colour of a one-coloured image,
// is dropped by ForgetTexture once the image changed in place, and with the sweep of freed images.
TEST(RenderDeviceTest, ScaledCopiesFollowTheirImage) {
    // A red image, patterned by one blue pixel in its corner or not.
    for (bool patterned : {true, false}) {
        auto device = RenderDevice::CreateHeadless(32, 32);
        Painter p(16, 16);
        p.Fill(Shape::Box(-1, -1, 18, 18), kRed, 0.01f);
        Sprite s = p.ToSprite(16);
        auto paint = [&](SDL_Color c) {
            SDL_FillRect(s.image.get(), nullptr, SDL_MapRGBA(s.image->format, c.r, c.g, c.b, 255));
            if (patterned) *static_cast<uint32_t*>(s.image->pixels) = SDL_MapRGBA(s.image->format, 0, 0, 255, 255);
        };
        paint({255, 0, 0, 255});
        const size_t kept = patterned ? 1 : 0;
        auto draw = [&] {
            device->BeginFrame(kBlack);
            device->DrawSprite(s, {0, 0, 24, 24}, 0, {1, 1, 1, 1});
            return PixelOf(*device->ReadPixels(), 12, 12);
        };
        for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(SameColor(draw(), Sdl(kRed))) << patterned;  // the third makes the copy
        ASSERT_EQ(device->scaledSprites().size(), kept);
        paint({0, 255, 0, 255});
        EXPECT_TRUE(SameColor(draw(), Sdl(kRed))) << patterned;  // still what was kept
        device->ForgetTexture(s.image.get());
        EXPECT_EQ(device->scaledSprites().size(), 0u);
        for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(SameColor(draw(), Sdl(kGreen))) << patterned;
        EXPECT_EQ(device->scaledSprites().size(), kept);

        s.image.reset();
        for (int i = 0; i < 240 && device->scaledSprites().size() > 0; ++i) device->BeginFrame(kBlack);
        EXPECT_EQ(device->scaledSprites().size(), 0u);
    }
}

// What goes around the cache still draws: rotated sprites, and every draw of a device told to
// leave the direct path.
TEST(RenderDeviceTest, RotatedAndSdlDrawsStillDraw) {
    Sprite s = FramedSprite();
    for (bool direct : {true, false}) {
        auto device = RenderDevice::CreateHeadless(32, 32);
        device->SetDirectPixels(direct);
        device->BeginFrame(kBlack);
        device->DrawSprite(s, {4, 4, 24, 24}, 90, {1, 1, 1, 1});
        device->FillRect({0, 0, 4, 4}, {0, 1, 0, 0.5f});
        auto frame = device->ReadPixels();
        EXPECT_TRUE(SameColor(PixelOf(*frame, 16, 16), Sdl(kGreen), 40)) << direct;
        EXPECT_TRUE(SameColor(PixelOf(*frame, 5, 16), Sdl(kRed), 40)) << direct;
        EXPECT_NEAR(PixelOf(*frame, 1, 1).g, 128, 2) << direct;
        EXPECT_EQ(device->scaledSprites().size(), 0u);
    }
}

}  // namespace
}  // namespace engine
