/*
 * Checks the sprites that the engine draws in code: that each name on a fixed list resolves to a
 * visible image, that stretchable ones have usable borders, and that block colours can be told
 * apart by shape alone. The tests fetch sprites from the atlas by name and read their pixels
 * directly. The last one draws the whole list through a headless render device, reads the frame
 * back and saves it as a picture.
 */
#include "engine/render/GeneratedArt.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using rendertest::PixelOf;

// Built once on first use and shared by the tests. Block and disco names are derived from the
// colour list, so a new colour is covered without editing this function; other new sprites must be
// added by hand.
const std::vector<std::string>& ShippedNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"rocket_h", "rocket_v", "bomb", "coin", "heart", "star", "star_empty",
                                      "crown", "lock", "gear", "close", "arrow_left", "arrow_right", "check",
                                      "plus", "hammer", "anvil", "glove", "dice", "box", "panel",
                                      "button_green", "button_blue", "button_red", "button_grey", "bar_bg",
                                      "bar_fill", "white", "circle", "cell_bg", "dot", "ray"};
        for (const char* c : GeneratedArt::kBlockColours) {
            n.push_back(std::string("block_") + c);
            n.push_back(std::string("disco_") + c);
        }
        return n;
    }();
    return names;
}

// Share of the sprite's own rectangle whose alpha is above 32 of 255, so a faint haze does not
// count as drawn. The rectangle's offset is added because a sprite may be part of a larger image.
float CoveredFraction(const Sprite& s) {
    int covered = 0;
    for (int y = 0; y < s.rect.h; ++y)
        for (int x = 0; x < s.rect.w; ++x) covered += PixelOf(*s.image, s.rect.x + x, s.rect.y + y).a > 32;
    return static_cast<float>(covered) / (s.rect.w * s.rect.h);
}

TEST(GeneratedArtTest, EveryShippedSpriteExistsAndShowsSomething) {
    for (const std::string& name : ShippedNames()) {
        const Sprite* s = SpriteAtlas::Get(name);
        ASSERT_FALSE(SpriteAtlas::IsMissing(s)) << name;
        ASSERT_NE(s->image, nullptr) << name;
        EXPECT_EQ(s->image->format->format, SDL_PIXELFORMAT_RGBA32) << name;
        float covered = CoveredFraction(*s);
        EXPECT_GT(covered, 0.1f) << name << " is nearly empty";
        // rfind with position 0 can match only at the start, which makes it a prefix test. These
        // sprites fill one board cell and so must be exactly one world unit wide.
        if (name.rfind("block_", 0) == 0 || name.rfind("disco_", 0) == 0 || name == "cell_bg") {
            EXPECT_EQ(s->rect.w, GeneratedArt::kBlockPixels) << name;
            EXPECT_FLOAT_EQ(s->worldSize().x, 1) << name;
        }
    }
}

TEST(GeneratedArtTest, NineSliceSpritesHaveBordersInsideTheirSize) {
    for (const char* name : {"panel", "button_green", "button_blue", "button_red", "button_grey", "bar_bg", "bar_fill"}) {
        const Sprite* s = SpriteAtlas::Get(name);
        EXPECT_FALSE(s->border.empty()) << name;
        // Strictly less, so at least one pixel remains between opposite borders to be stretched.
        EXPECT_LT(s->border.left + s->border.right, s->rect.w) << name;
        EXPECT_LT(s->border.top + s->border.bottom, s->rect.h) << name;
    }
}

TEST(GeneratedArtTest, TintableSpritesAreWhite) {
    for (const char* name : {"white", "circle", "dot", "ray"}) {
        const Sprite* s = SpriteAtlas::Get(name);
        SDL_Color c = PixelOf(*s->image, s->rect.w / 2, s->rect.h * 3 / 4);
        EXPECT_GE(c.r, 250) << name;
        EXPECT_GE(c.g, 250) << name;
        EXPECT_GE(c.b, 250) << name;
    }
}

// What a player who cannot tell the colours apart still sees: where the block is bright.
std::vector<bool> BrightMask(const Sprite& s) {
    std::vector<bool> mask;
    for (int y = 44; y < 104; ++y)  // below the gloss, around the glyph
        for (int x = 28; x < 100; ++x) {
            SDL_Color c = PixelOf(*s.image, x, y);
            // The weights add up to 1, so luma runs from 0 to 1 whatever the hue.
            float luma = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255;
            mask.push_back(luma > 0.78f);
        }
    return mask;
}

TEST(GeneratedArtTest, BlockColoursCarryDistinctGlyphs) {
    std::vector<std::vector<bool>> masks;
    for (const char* c : GeneratedArt::kBlockColours) {
        masks.push_back(BrightMask(*SpriteAtlas::Get(std::string("block_") + c)));
        // The mask has 60 rows of 72 pixels, 4320 in all, so the glyph must light up a little over
        // 9 percent of them.
        int bright = static_cast<int>(std::count(masks.back().begin(), masks.back().end(), true));
        EXPECT_GT(bright, 400) << c << " has no visible glyph";
    }
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            // Similarity is the number of pixels bright in both masks divided by those bright in
            // either. Two glyphs of 600 pixels sharing 450 give 450 / 750 = 0.6 and pass; sharing
            // 550 gives 550 / 650, about 0.85, and fails. Index k means the same pixel in both
            // masks because they are filled in the same order.
            int both = 0, either = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            EXPECT_LT(static_cast<float>(both) / either, 0.75f)
                << GeneratedArt::kBlockColours[i] << " and " << GeneratedArt::kBlockColours[j] << " look alike";
        }
}

TEST(GeneratedArtTest, BlockColorMatchesTheBlocks) {
    Color blue = GeneratedArt::BlockColor("blue"), red = GeneratedArt::BlockColor("red");
    EXPECT_GT(blue.b, blue.r);
    EXPECT_GT(red.r, red.b);
    // An unknown colour name gives opaque white.
    EXPECT_EQ(GeneratedArt::BlockColor("teal"), (Color{1, 1, 1, 1}));
}

// Every sprite drawn in a grid on the board's background; the sheet is kept in the build folder
// for people to look at. Each cell must show its sprite.
TEST(GeneratedArtTest, ContactSheetShowsEverySprite) {
    const auto& names = ShippedNames();
    constexpr int kCell = 96, kColumns = 8;
    // Rounds up so a partly filled last row still gets space: 33 names would need (33 + 7) / 8 = 5
    // rows.
    int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    auto device = RenderDevice::CreateHeadless(kCell * kColumns, kCell * rows);
    ASSERT_NE(device, nullptr);
    const Color background = Color::RGBA8(24, 28, 48);
    device->BeginFrame(background);
    for (size_t i = 0; i < names.size(); ++i) {
        const Sprite* s = SpriteAtlas::Get(names[i]);
        float x = static_cast<float>(i % kColumns * kCell), y = static_cast<float>(i / kColumns * kCell);
        // Scales the longer side to 80 pixels, which leaves at least 8 on each side of the
        // 96-pixel cell and keeps neighbours from counting as this sprite.
        float k = 80.0f / std::max(s->rect.w, s->rect.h);
        float w = s->rect.w * k, h = s->rect.h * k;
        SDL_FRect dst{x + (kCell - w) / 2, y + (kCell - h) / 2, w, h};
        if (s->border.empty()) device->DrawSprite(*s, dst, 0, {1, 1, 1, 1});
        else device->DrawSpriteSliced(*s, {x + 8, y + 24, 80, 48}, {1, 1, 1, 1}, 0.5f);
    }
    auto frame = device->ReadPixels();
    ASSERT_NE(frame, nullptr);
    SDL_Color bg = rendertest::Sdl(background);
    for (size_t i = 0; i < names.size(); ++i) {
        int x0 = static_cast<int>(i % kColumns * kCell), y0 = static_cast<int>(i / kColumns * kCell);
        int changed = 0;
        // Samples every second pixel both ways, 48 x 48 = 2304 per cell, so the threshold asks for
        // about 7 percent that differ from the background.
        for (int y = y0; y < y0 + kCell; y += 2)
            for (int x = x0; x < x0 + kCell; x += 2) changed += !rendertest::SameColor(PixelOf(*frame, x, y), bg, 6);
        EXPECT_GT(changed, 150) << names[i] << " did not draw";
    }
    // The checks above do not stop the test, so the sheet is also written when a sprite failed to
    // draw and can be looked at.
    std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/atlas-contact-sheet.png";
    EXPECT_TRUE(device->SavePng(path));
}

}  // namespace
}  // namespace engine
