#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace engine {
namespace {

using SurfacePtr = std::shared_ptr<SDL_Surface>;

SurfacePtr Frame(int w, int h, SDL_Color fill) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
    return s;
}

uint8_t* At(SDL_Surface& s, int x, int y) { return static_cast<uint8_t*>(s.pixels) + y * s.pitch + x * 4; }

// Straight colour of the test image's pixel x: runs of four clear, four opaque, then mixed alphas,
// so that the wide path's shortcuts, its general case and the scalar tail all take part.
SDL_Color Source(int x) {
    static const uint8_t alphas[] = {0, 0, 0, 0, 255, 255, 255, 255, 1, 128, 200, 254, 77, 33, 255};
    return {static_cast<uint8_t>(17 * x + 5), static_cast<uint8_t>(250 - 13 * x), static_cast<uint8_t>(90 + 9 * x),
            alphas[x]};
}
constexpr int kSourceWidth = 15;

// Source over destination in exact arithmetic, the colour and alpha mods applied to the source.
SDL_Color Expected(SDL_Color s, SDL_Color d, SDL_Color tint) {
    double a = s.a / 255.0 * tint.a / 255.0;
    auto channel = [&](uint8_t sc, uint8_t tc, uint8_t dc) {
        return static_cast<int>(std::lround(sc * (tc / 255.0) * a + dc * (1 - a)));
    };
    return {static_cast<uint8_t>(channel(s.r, tint.r, d.r)), static_cast<uint8_t>(channel(s.g, tint.g, d.g)),
            static_cast<uint8_t>(channel(s.b, tint.b, d.b)), static_cast<uint8_t>(std::lround(255 * a + d.a * (1 - a)))};
}

std::string Show(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

TEST(PixelBlendTest, ImagesBlendLikeSourceOverWithTheTint) {
    PremultipliedImage image;
    image.width = kSourceWidth;
    image.height = 1;
    for (int x = 0; x < kSourceWidth; ++x) {
        SDL_Color c = Source(x);
        for (uint8_t v : {c.r, c.g, c.b})
            image.pixels.push_back(static_cast<uint8_t>(std::lround(v * c.a / 255.0)));
        image.pixels.push_back(c.a);
    }
    const SDL_Color background{40, 120, 200, 180};
    const SDL_Color tints[] = {{255, 255, 255, 255}, {128, 255, 64, 255}, {255, 255, 255, 100}, {30, 200, 250, 170}};
    for (SDL_Color tint : tints) {
        auto frame = Frame(kSourceWidth + 4, 3, background);
        // One pixel in from the left, on the middle row, clipped to leave the last source pixel out.
        BlendImage(*frame, {0, 1, kSourceWidth, 1}, image, 1, 1, tint);
        for (int x = 0; x < kSourceWidth - 1; ++x) {
            SDL_Color want = Expected(Source(x), background, tint);
            const uint8_t* got = At(*frame, x + 1, 1);
            const int wanted[4] = {want.r, want.g, want.b, want.a};
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(got[c], wanted[c], 2) << "pixel " << x << " tint " << int(tint.r) << "," << int(tint.g) << ","
                                                  << int(tint.b) << "," << int(tint.a) << " got " << Show(got);
        }
        for (int x : {0, kSourceWidth})  // left of the image, and clipped away
            EXPECT_EQ(Show(At(*frame, x, 1)), "40,120,200,180") << x;
        for (int x = 0; x < kSourceWidth + 4; ++x) EXPECT_EQ(Show(At(*frame, x, 0)), "40,120,200,180") << x;
    }
}

// The wide path takes shortcuts four pixels at a time (clear, opaque, opaque once tinted); drawn
// one pixel at a time the same image takes the plain per-pixel path. Frames must match byte for
// byte, or a picture changes with where a sprite happens to sit.
TEST(PixelBlendTest, WideAndPerPixelPathsGiveTheSameBytes) {
    // Groups of four: opaque, opaque, clear, mixed; then a tail the wide path leaves over.
    const uint8_t alphas[] = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 255, 3, 128, 255, 90, 255, 0};
    constexpr int kWidth = sizeof(alphas);
    PremultipliedImage image;
    image.width = kWidth;
    image.height = 1;
    for (int x = 0; x < kWidth; ++x) {
        const uint8_t a = alphas[x];
        for (int v : {11 * x + 20, 240 - 7 * x, 60 + 5 * x})
            image.pixels.push_back(static_cast<uint8_t>(std::lround(v * a / 255.0)));
        image.pixels.push_back(a);
    }
    const SDL_Color tints[] = {{255, 255, 255, 255}, {24, 27, 54, 255}, {200, 10, 255, 255}, {255, 255, 255, 117},
                               {24, 27, 54, 117}};
    for (SDL_Color tint : tints) {
        auto wide = Frame(kWidth, 1, {40, 120, 200, 180});
        auto single = Frame(kWidth, 1, {40, 120, 200, 180});
        BlendImage(*wide, {0, 0, kWidth, 1}, image, 0, 0, tint);
        for (int x = 0; x < kWidth; ++x) {
            PremultipliedImage one;
            one.width = one.height = 1;
            one.pixels.assign(image.pixels.begin() + x * 4, image.pixels.begin() + x * 4 + 4);
            BlendImage(*single, {0, 0, kWidth, 1}, one, x, 0, tint);
        }
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(Show(At(*wide, x, 0)), Show(At(*single, x, 0)))
                << "pixel " << x << " tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << ","
                << int(tint.a);
    }
}

TEST(PixelBlendTest, FlatColoursFillOrBlendOnlyTheirArea) {
    struct Case {
        SDL_Color color;
        const char* inside;
    } cases[] = {
        {{255, 0, 0, 255}, "255,0,0,255"},
        {{255, 0, 0, 128}, "148,0,0,255"},  // half of red over 40,0,0
        {{9, 9, 9, 0}, "40,0,0,255"},
    };
    for (const Case& c : cases) {
        auto frame = Frame(9, 3, {40, 0, 0, 255});
        BlendPixels(*frame, {1, 1, 7, 1}, c.color);
        for (int x = 1; x < 8; ++x) EXPECT_EQ(Show(At(*frame, x, 1)), c.inside) << x;
        for (int x : {0, 8}) EXPECT_EQ(Show(At(*frame, x, 1)), "40,0,0,255");
        EXPECT_EQ(Show(At(*frame, 4, 0)), "40,0,0,255");
        EXPECT_EQ(Show(At(*frame, 4, 2)), "40,0,0,255");
    }
}

// One premultiplied pixel spread over an area gives what an image made all of that pixel gives,
// for every kind of source alpha and tint, and nothing outside the area.
TEST(PixelBlendTest, OnePixelOverAnAreaBlendsLikeAnImageOfIt) {
    const SDL_Color background{40, 120, 200, 180};
    const SDL_Color tints[] = {{255, 255, 255, 255}, {128, 255, 64, 255}, {255, 255, 255, 100}, {30, 200, 250, 170}};
    for (int x = 0; x < kSourceWidth; ++x) {
        const SDL_Color c = Source(x);
        const uint8_t pixel[4] = {static_cast<uint8_t>(std::lround(c.r * c.a / 255.0)),
                                  static_cast<uint8_t>(std::lround(c.g * c.a / 255.0)),
                                  static_cast<uint8_t>(std::lround(c.b * c.a / 255.0)), c.a};
        PremultipliedImage image;
        image.width = 7;
        image.height = 2;
        for (int i = 0; i < 14; ++i) image.pixels.insert(image.pixels.end(), pixel, pixel + 4);
        for (SDL_Color tint : tints) {
            auto want = Frame(9, 4, background), got = Frame(9, 4, background);
            BlendImage(*want, {0, 0, 9, 4}, image, 1, 1, tint);
            BlendPremultipliedPixels(*got, {1, 1, 7, 2}, pixel, tint);
            for (int y = 0; y < 4; ++y)
                for (int px = 0; px < 9; ++px)
                    EXPECT_EQ(Show(At(*got, px, y)), Show(At(*want, px, y))) << "source " << x << " at " << px << "," << y;
        }
    }
}

}  // namespace
}  // namespace engine
