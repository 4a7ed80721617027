#include "engine/render/ScaledSpriteCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

// A w x h RGBA32 sprite whose pixel (x, y) is paint(x, y) as R, G, B, A bytes.
Sprite MakeSprite(int w, int h, const std::function<SDL_Color(int, int)>& paint) {
    Sprite s;
    s.image.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = paint(x, y);
            auto* p = static_cast<uint8_t*>(s.image->pixels) + y * s.image->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    s.rect = {0, 0, w, h};
    return s;
}

Sprite Plain(int w, int h) {
    return MakeSprite(w, h, [](int, int) { return SDL_Color{200, 100, 50, 255}; });
}

const uint8_t* PixelAt(const PremultipliedImage& img, int x, int y) {
    return img.pixels.data() + (static_cast<size_t>(y) * img.width + x) * 4;
}

ScaledLayout Size(int w, int h) {
    ScaledLayout l;
    l.width = w;
    l.height = h;
    return l;
}

// Single-pixel detail shrunk by any factor comes out as its average, not as a moiré of whichever
// source pixels a point sampler happened to hit.
TEST(ScaledSpriteCacheTest, ShrinkingAveragesFineDetail) {
    Sprite checks = MakeSprite(64, 64, [](int x, int y) {
        uint8_t v = (x + y) % 2 ? 255 : 0;
        return SDL_Color{v, v, v, 255};
    });
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false);
    for (int size : {16, 24, 37}) {
        const PremultipliedImage* img = cache.Get(checks, Size(size, size));
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->width, size);
        int lo = 255, hi = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) lo = std::min<int>(lo, PixelAt(*img, x, y)[0]), hi = std::max<int>(hi, PixelAt(*img, x, y)[0]);
        EXPECT_GE(lo, 100) << size;
        EXPECT_LE(hi, 155) << size;
    }
}

// The colour kept in transparent pixels must not leak into the edge of what is visible.
TEST(ScaledSpriteCacheTest, TransparentColourDoesNotBleed) {
    Sprite half = MakeSprite(32, 32, [](int x, int) { return x < 16 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 0}; });
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false);
    const PremultipliedImage* img = cache.Get(half, Size(12, 12));
    ASSERT_NE(img, nullptr);
    bool sawEdge = false;
    for (int x = 0; x < 12; ++x) {
        const uint8_t* p = PixelAt(*img, x, 6);
        EXPECT_EQ(p[1], 0) << x;    // no green
        EXPECT_LE(p[0], p[3]) << x;  // premultiplied
        sawEdge = sawEdge || (p[3] > 0 && p[3] < 255);
    }
    EXPECT_TRUE(sawEdge);
}

TEST(ScaledSpriteCacheTest, FlipsMirrorTheCopy) {
    Sprite split = MakeSprite(8, 8, [](int x, int y) {
        return SDL_Color{static_cast<uint8_t>(x < 4 ? 255 : 0), static_cast<uint8_t>(y < 4 ? 255 : 0), 0, 255};
    });
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false);
    ScaledLayout l = Size(16, 16);
    l.flipX = true;
    const PremultipliedImage* img = cache.Get(split, l);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(PixelAt(*img, 1, 1)[0], 0);
    EXPECT_EQ(PixelAt(*img, 14, 1)[0], 255);
    EXPECT_EQ(PixelAt(*img, 1, 1)[1], 255);  // rows stay
    l.flipX = false;
    l.flipY = true;
    img = cache.Get(split, l);
    EXPECT_EQ(PixelAt(*img, 1, 1)[0], 255);
    EXPECT_EQ(PixelAt(*img, 1, 1)[1], 0);
    EXPECT_EQ(cache.builds(), 2u);
}

// A layout is copied in the third frame it is asked for. Asking again within a frame, a size that
// changes every frame, one held for two frames (a tween's step at a higher frame rate than the
// tween's) or passed once on the way out and once on the way back, and asks further apart than
// the idle time make no copy.
TEST(ScaledSpriteCacheTest, CopiesWhatIsReusedInALaterFrame) {
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, true, 10);
    Sprite s = Plain(32, 32);
    auto ask = [&](int size) { return cache.Get(s, Size(size, size)) != nullptr; };
    EXPECT_FALSE(ask(16));
    EXPECT_FALSE(ask(16));
    EXPECT_FALSE(ask(16));
    for (int size = 17; size < 22; ++size) {  // each size for two frames
        cache.NextFrame();
        EXPECT_FALSE(ask(size));
        cache.NextFrame();
        EXPECT_FALSE(ask(size));
    }
    for (int size : {30, 31, 32, 33, 32, 31, 30}) {  // out and back
        cache.NextFrame();
        EXPECT_FALSE(ask(size)) << size;
    }
    EXPECT_EQ(cache.builds(), 0u);
    cache.NextFrame();
    EXPECT_FALSE(ask(16));  // its second frame
    for (int frame = 0; frame < 11; ++frame) cache.NextFrame();
    EXPECT_FALSE(ask(16));  // eleven frames on: starts over
    cache.NextFrame();
    EXPECT_FALSE(ask(16));
    EXPECT_EQ(cache.builds(), 0u);
    cache.NextFrame();
    EXPECT_TRUE(ask(16));
    EXPECT_EQ(cache.builds(), 1u);
    EXPECT_EQ(cache.size(), 1u);
}

// Copies drawn every frame stay however long; one left behind (a size a tween passed through) goes
// once it has not been asked for in the idle frames, whatever room the budget has left.
TEST(ScaledSpriteCacheTest, DropsCopiesIdleForTooLong) {
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false, 10);
    Sprite kept = Plain(32, 32), left = Plain(32, 32);
    ASSERT_NE(cache.Get(kept, Size(16, 16)), nullptr);
    ASSERT_NE(cache.Get(left, Size(16, 16)), nullptr);
    for (int frame = 1; frame <= 10; ++frame) {
        cache.NextFrame();
        cache.Get(kept, Size(16, 16));
    }
    EXPECT_EQ(cache.size(), 2u);  // idle for ten frames: not too long yet
    cache.NextFrame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 16u * 16 * 4);
    for (int frame = 0; frame < 100; ++frame) {
        cache.NextFrame();
        cache.Get(kept, Size(16, 16));
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.builds(), 2u);
}

// A region of one colour, transparent or not, is told apart from one with a single pixel off, and
// its pixel is the one its resampled copy holds; a region outside a patterned image's odd pixel
// counts as one colour. The answer follows an image changed in place once it is forgotten.
TEST(ScaledSpriteCacheTest, TellsRegionsOfOneColour) {
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false);
    struct Case {
        const char* name;
        SDL_Color colour;
        bool oddPixel;
        SDL_Rect rect;
        bool uniform;
    } cases[] = {
        {"opaque", {200, 100, 50, 255}, false, {0, 0, 8, 8}, true},
        {"translucent", {200, 101, 7, 77}, false, {0, 0, 8, 8}, true},
        {"clear", {9, 9, 9, 0}, false, {0, 0, 8, 8}, true},
        {"one pixel off", {200, 100, 50, 255}, true, {0, 0, 8, 8}, false},
        {"off pixel outside the region", {200, 100, 50, 255}, true, {0, 0, 8, 7}, true},
    };
    for (const Case& c : cases) {
        Sprite s = MakeSprite(8, 8, [&c](int x, int y) {
            return c.oddPixel && x == 5 && y == 7 ? SDL_Color{c.colour.r, c.colour.g, c.colour.b, 254} : c.colour;
        });
        s.rect = c.rect;
        const uint8_t* pixel = cache.UniformPixel(s);
        ASSERT_EQ(pixel != nullptr, c.uniform) << c.name;
        if (!pixel) continue;
        const PremultipliedImage* copy = cache.Get(s, Size(13, 5));
        ASSERT_NE(copy, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(pixel[k], PixelAt(*copy, 6, 2)[k]) << c.name << " channel " << k;
    }
    Sprite s = Plain(4, 4);
    ASSERT_NE(cache.UniformPixel(s), nullptr);
    static_cast<uint8_t*>(s.image->pixels)[0] = 1;
    EXPECT_NE(cache.UniformPixel(s), nullptr);  // not told yet
    cache.Forget(s.image.get());
    EXPECT_EQ(cache.UniformPixel(s), nullptr);
}

TEST(ScaledSpriteCacheTest, RefusesWhatItCannotHold) {
    ScaledSpriteCache cache(4 * 16 * 16 * 4, false);
    Sprite ok = Plain(8, 8), noImage;
    Sprite argb;
    argb.image.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    argb.rect = {0, 0, 8, 8};
    Sprite outside = ok;
    outside.rect = {20, 20, 4, 4};
    struct Case {
        const char* name;
        const Sprite* sprite;
        ScaledLayout layout;
        bool made;
    } cases[] = {
        {"a quarter of the budget", &ok, Size(16, 16), true},
        {"over a quarter", &ok, Size(17, 16), false},
        {"no size", &ok, Size(0, 16), false},
        {"no image", &noImage, Size(8, 8), false},
        {"not RGBA32", &argb, Size(8, 8), false},
        {"region outside the image", &outside, Size(8, 8), false},
    };
    for (const Case& c : cases) EXPECT_EQ(cache.Get(*c.sprite, c.layout) != nullptr, c.made) << c.name;
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ScaledSpriteCacheTest, ForgetsChangedAndFreedImages) {
    ScaledSpriteCache cache(ScaledSpriteCache::kDefaultBudget, false);
    Sprite a = Plain(8, 8), b = Plain(8, 8);
    cache.Get(a, Size(4, 4));
    cache.Get(a, Size(6, 6));
    cache.Get(b, Size(4, 4));
    cache.Forget(a.image.get());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 4u * 4 * 4);
    b.image.reset();
    cache.DropExpired();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace engine
