/*
 * Checks how the atlas turns names into sprites: generators run on first request, results are
 * kept, and names without a usable sprite share one visible placeholder. The atlas is static, so
 * registrations survive from test to test; the tests use distinct names of their own to stay
 * independent. Pointers it hands out stay valid when a name is registered again.
 */
#include "engine/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/Painter.h"

namespace engine {
namespace {

Sprite SolidSprite(int w, int h, Color c) {
    Painter p(w, h);
    // The box reaches one pixel past every edge, so the border pixels are fully covered and not
    // blended by edge smoothing.
    p.Fill(Shape::Box(-1, -1, w + 2.0f, h + 2.0f), c);
    // The argument is pixels per world unit, so the sprite is one unit wide whatever w is.
    return p.ToSprite(w);
}

TEST(SpriteAtlasTest, UnknownNamesGiveTheMissingSprite) {
    const Sprite* a = SpriteAtlas::Get("no_such_sprite");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(SpriteAtlas::IsMissing(a));
    EXPECT_EQ(SpriteAtlas::Get("no_such_sprite"), a);
    EXPECT_EQ(SpriteAtlas::Get(""), a);
    // Asking for an unknown name does not register it.
    EXPECT_FALSE(SpriteAtlas::Has("no_such_sprite"));
    ASSERT_NE(a->image, nullptr);
    EXPECT_GT(a->rect.w, 0);
    // Loud: magenta shows in its corner.
    const auto* px = static_cast<const uint8_t*>(a->image->pixels);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 255);
}

TEST(SpriteAtlasTest, KnownSpritesAreGeneratedOnceWithTheirName) {
    const Sprite* block = SpriteAtlas::Get("block_blue");
    EXPECT_FALSE(SpriteAtlas::IsMissing(block));
    EXPECT_EQ(block->name, "block_blue");
    EXPECT_EQ(SpriteAtlas::Get("block_blue"), block);
    EXPECT_FLOAT_EQ(block->worldSize().x, 1);
    EXPECT_FLOAT_EQ(block->worldSize().y, 1);
}

TEST(SpriteAtlasTest, RegisteredGeneratorsServeAndReplaceInPlace) {
    int calls = 0;
    SpriteAtlas::Register("test_custom", [&] {
        // The generator refers to a local of this test while the atlas lives on, so it has to be
        // replaced before the test ends, as the second Register call does.
        ++calls;
        return SolidSprite(8, 4, {1, 0, 0});
    });
    EXPECT_EQ(calls, 0);  // made when first asked for
    const Sprite* s = SpriteAtlas::Get("test_custom");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s->name, "test_custom");
    EXPECT_EQ(s->rect.w, 8);  // an unset region covers the image
    EXPECT_EQ(s->rect.h, 4);
    SpriteAtlas::Get("test_custom");
    EXPECT_EQ(calls, 1);

    SpriteAtlas::Register("test_custom", [] { return SolidSprite(16, 16, {0, 1, 0}); });
    EXPECT_EQ(SpriteAtlas::Get("test_custom"), s);  // same pointer, new art
    // The pointer taken before the replacement now shows the new 16 pixel art, so renderers
    // holding it need no update.
    EXPECT_EQ(s->rect.w, 16);
    EXPECT_EQ(static_cast<const uint8_t*>(s->image->pixels)[1], 255);
}

TEST(SpriteAtlasTest, AFailingGeneratorGivesTheMissingSprite) {
    int calls = 0;
    SpriteAtlas::Register("test_broken", [&] {
        ++calls;
        // A sprite without an image counts as a failure. The name is still known to Has(), but
        // Get() answers with the placeholder.
        return Sprite{};
    });
    EXPECT_TRUE(SpriteAtlas::Has("test_broken"));
    EXPECT_TRUE(SpriteAtlas::IsMissing(SpriteAtlas::Get("test_broken")));
    EXPECT_TRUE(SpriteAtlas::IsMissing(SpriteAtlas::Get("test_broken")));
    EXPECT_EQ(calls, 1);  // not retried on every draw
    // An exception from a generator is caught inside Get() and ends in the same placeholder.
    SpriteAtlas::Register("test_throwing", []() -> Sprite { throw std::runtime_error("out of ink"); });
    EXPECT_TRUE(SpriteAtlas::IsMissing(SpriteAtlas::Get("test_throwing")));
    // Fixing the generator later makes it real.
    SpriteAtlas::Register("test_broken", [] { return SolidSprite(4, 4, {1, 1, 1}); });
    // Registering again clears the remembered failure; otherwise the placeholder would stay for
    // good.
    EXPECT_FALSE(SpriteAtlas::IsMissing(SpriteAtlas::Get("test_broken")));
}

}  // namespace
}  // namespace engine
