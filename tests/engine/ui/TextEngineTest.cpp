/*
 * Checks how text is split into lines, measured and drawn to an SDL surface. Layout() gives the
 * lines and their sizes, PreferredSize() the overall size and Render() the pixels, and the tests
 * hold the three against each other. All of them use the one shared TextEngine instance and pass
 * the style with each call. A maximum width of 0 means no limit, which the tests use to get a
 * natural width before wrapping to a fraction of it.
 */
#include "engine/ui/TextEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace engine {
namespace {

// Words are parted by single spaces with none at the ends, so joining the wrapped lines with one
// space has to give back exactly this text.
constexpr char kPangram[] = "The quick brown fox jumps over the lazy dog near the riverbank";

// Counts pixels with any alpha at all, not just solid ones. It expects four bytes per pixel with
// alpha last, and steps rows by pitch because they may be padded.
int CountOpaquePixels(SDL_Surface* s) {
    int n = 0;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] > 0) ++n;
    return n;
}

// Structure check only: lead bytes followed by the right number of continuation bytes.
bool IsWellFormedUtf8(const std::string& s) {
    // The loop has no step of its own: i jumps over a whole sequence at the end of the body, 3
    // bytes for E2 82 AC.
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // A continuation byte in lead position, or a byte from F8 up, matches no pattern and gives
        // -1.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        // Checked before the following bytes are read. For "ab" and a lone C3, i is 2 and extra is
        // 1, so 4 > 3 and the text is refused.
        if (extra < 0 || i + extra + 1 > s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

TEST(TextEngine, NarrowerWidthWrapsIntoMoreLinesThatFit) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    TextLayout oneLine = te.Layout(kPangram, style, 0);
    ASSERT_EQ(oneLine.lines.size(), 1u);
    ASSERT_GT(oneLine.width, 0);

    size_t previousLines = 1;
    // The fractions shrink, and each must give strictly more lines than the one before, starting
    // from the single unwrapped line.
    for (float fraction : {0.6f, 0.35f, 0.2f}) {
        float maxWidth = oneLine.width * fraction;
        TextLayout l = te.Layout(kPangram, style, maxWidth);
        EXPECT_GT(l.lines.size(), previousLines) << "fraction " << fraction;
        previousLines = l.lines.size();
        std::string rejoined;
        for (const TextLine& line : l.lines) {
            EXPECT_LE(line.width, maxWidth) << '"' << line.text << '"';
            EXPECT_FALSE(line.text.empty());
            EXPECT_NE(line.text.front(), ' ');
            EXPECT_NE(line.text.back(), ' ');
            if (!rejoined.empty()) rejoined += ' ';
            rejoined += line.text;
        }
        // The space at a break belongs to neither line, so it was put back while joining.
        EXPECT_EQ(rejoined, kPangram) << "wrapping breaks only at spaces here";
        EXPECT_FLOAT_EQ(l.height, l.lineHeight * l.lines.size());
    }
}

TEST(TextEngine, WrapOffKeepsOneLinePerParagraph) {
    TextStyle style;
    style.wrap = false;
    // 50 is far narrower than the sentence, so one line shows that the limit is ignored when
    // wrapping is off.
    TextLayout l = TextEngine::Instance().Layout(kPangram, style, 50);
    EXPECT_EQ(l.lines.size(), 1u);
}

TEST(TextEngine, LongWordBreaksByCharactersWithoutSplittingCodePoints) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    // Two-byte and three-byte letters: a byte-wise cut would leave broken sequences.
    const std::string word = "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC";
    float full = te.Layout(word, style, 0).width;
    // The word has no space to break at, so a third of its width forces cuts between letters and
    // at least three lines.
    float maxWidth = full / 3;
    TextLayout l = te.Layout(word, style, maxWidth);
    ASSERT_GE(l.lines.size(), 3u);
    std::string rejoined;
    for (const TextLine& line : l.lines) {
        EXPECT_TRUE(IsWellFormedUtf8(line.text));
        EXPECT_LE(line.width, maxWidth);
        rejoined += line.text;
    }
    // Joined without spaces, as a break inside a word must neither drop nor add anything.
    EXPECT_EQ(rejoined, word);

    // A width below one glyph still makes progress: one glyph per line.
    TextLayout tiny = te.Layout("abc", style, 1);
    // If a line could stay empty because nothing fits, the layout would never get past the first
    // letter.
    ASSERT_EQ(tiny.lines.size(), 3u);
    EXPECT_EQ(tiny.lines[0].text, "a");
}

TEST(TextEngine, NewlinesBreakLines) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    struct Case { const char* text; std::vector<std::string> lines; };
    // A carriage return before the newline is dropped, a blank line stays as an empty line, and a
    // newline at the end opens one more empty line.
    const Case cases[] = {
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"end\n", {"end", ""}},
    };
    for (const Case& c : cases) {
        // 0 runs without a limit, and 2000 sets one that these short lines do not reach; both must
        // split alike.
        for (float maxWidth : {0.0f, 2000.0f}) {
            TextLayout l = te.Layout(c.text, style, maxWidth);
            // Must stop the test on a mismatch, since the loop below indexes both lists by the
            // expected count.
            ASSERT_EQ(l.lines.size(), c.lines.size()) << c.text;
            for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(l.lines[i].text, c.lines[i]);
        }
    }
}

TEST(TextEngine, InvalidUtf8IsReplacedNotFatal) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    // The literals are split after \xFF because a hex escape would otherwise take in the letters c
    // and d. The last entry needs its length, or the string would end at the NUL.
    const std::string bad[] = {
        std::string("ab\xFF" "cd"),        // byte that never starts a sequence
        std::string("ab\xC3"),             // truncated at the end
        std::string("\xE2\x28\xA1"),       // bad continuation
        std::string("\xC0\xAF"),           // overlong '/'
        std::string("\xED\xA0\x80"),       // surrogate
        std::string("x\0y", 3),            // embedded NUL
    };
    for (const std::string& s : bad) {
        TextLayout l = te.Layout(s, style, 0);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_TRUE(IsWellFormedUtf8(l.lines[0].text));
        EXPECT_GT(l.width, 0);
        EXPECT_NE(te.Render(s, style, 100), nullptr);
    }
    // The one bad byte becomes U+FFFD, which is EF BF BD in UTF-8, and the letters around it
    // survive.
    EXPECT_EQ(te.Layout("ab\xFF" "cd", style, 0).lines[0].text, "ab\xEF\xBF\xBD" "cd");
}

TEST(TextEngine, RightToLeftTextRendersAndWraps) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    style.rightToLeft = true;
    const char* samples[] = {
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",  // Arabic
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",                                  // Hebrew
    };
    for (const char* text : samples) {
        auto surface = te.Render(text, style, 0);
        ASSERT_NE(surface, nullptr) << text;
        EXPECT_GT(CountOpaquePixels(surface.get()), 20);
        TextLayout one = te.Layout(text, style, 0);
        // 0.7 of the full width is too little for both words but enough for either one.
        TextLayout wrapped = te.Layout(text, style, one.width * 0.7f);
        EXPECT_EQ(wrapped.lines.size(), 2u) << "two words wrap at the space";

        // Shaped right to left, the first letter lands at the right (and Arabic letters join):
        // the image differs from the same letters forced left to right.
        TextStyle ltr = style;
        ltr.rightToLeft = false;
        auto forced = te.Render(text, ltr, 0);
        ASSERT_NE(forced, nullptr);
        // A size difference settles it at once. Rows are compared only when both sizes match, so
        // the reads stay inside both surfaces; each uses its own pitch, and padding is left out.
        bool differs = forced->w != surface->w || forced->h != surface->h;
        for (int y = 0; y < surface->h && !differs; ++y)
            differs = memcmp(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                             static_cast<Uint8*>(forced->pixels) + y * forced->pitch, surface->w * 4) != 0;
        EXPECT_TRUE(differs) << text;
    }
}

TEST(TextEngine, PreferredSizeMatchesLayoutAndSurface) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    style.size = 28;
    style.lineSpacing = 1.25f;
    // Covers both the unlimited and the wrapped path, as the sizes have to agree in each.
    for (float maxWidth : {0.0f, 200.0f}) {
        TextLayout l = te.Layout(kPangram, style, maxWidth);
        Vec2 size = te.PreferredSize(kPangram, style, maxWidth);
        EXPECT_FLOAT_EQ(size.x, l.width);
        EXPECT_FLOAT_EQ(size.y, l.height);
        auto surface = te.Render(kPangram, style, maxWidth);
        ASSERT_NE(surface, nullptr);
        // Layout sizes are fractional and surfaces are whole pixels, so they round up to avoid
        // cutting off the last column or row.
        EXPECT_EQ(surface->w, static_cast<int>(std::ceil(l.width)));
        EXPECT_EQ(surface->h, static_cast<int>(std::ceil(l.height)));
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
    }
    // Bigger type takes more room.
    TextStyle big = style;
    big.size = 56;
    EXPECT_GT(te.PreferredSize("Level 12", big, 0).x, te.PreferredSize("Level 12", style, 0).x);
}

TEST(TextEngine, RenderUsesStyleColourAndAlignment) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    style.color = Color::RGBA8(200, 40, 10, 128);
    style.align = TextAlign::Left;
    auto s = te.Render("Wide line here\ni", style, 0);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint8*>(s->pixels);
    int maxAlpha = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            // Colour is checked only where something was drawn. There it must be the plain style
            // colour even at partial alpha, so colour is not multiplied by alpha.
            if (p[3] == 0) continue;
            EXPECT_EQ(p[0], 200);
            EXPECT_EQ(p[1], 40);
            EXPECT_EQ(p[2], 10);
            maxAlpha = std::max<int>(maxAlpha, p[3]);
        }
    // A fully covered pixel gets the style's own alpha of 128, with 1 allowed for rounding.
    EXPECT_NEAR(maxAlpha, 128, 1) << "style alpha scales the glyph coverage";

    // The short second line sits at the left edge for Left, the right edge for Right.
    auto inkColumns = [&](const TextStyle& st) {
        auto surf = te.Render("Wide line here\ni", st, 0);
        TextLayout l = te.Layout("Wide line here\ni", st, 0);
        // Scanning starts one line height down, so only the "i" is measured. The extremes start
        // reversed, and the first inked pixel sets both.
        int y0 = static_cast<int>(l.lineHeight), minX = surf->w, maxX = -1;
        auto* p = static_cast<Uint8*>(surf->pixels);
        for (int y = y0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x)
                if (p[y * surf->pitch + x * 4 + 3]) minX = std::min(minX, x), maxX = std::max(maxX, x);
        return std::make_pair(minX, maxX);
    };
    TextStyle left = style, right = style, rtlLeft = style;
    right.align = TextAlign::Right;
    rtlLeft.rightToLeft = true;
    // Even the last inked column of the narrow "i" lies in the first quarter, while the wide first
    // line sets the surface width.
    EXPECT_LT(inkColumns(left).second, s->w / 4);
    EXPECT_GT(inkColumns(right).first, s->w * 3 / 4);
    // The alignment here is still Left, so Left stands for the side where reading starts.
    EXPECT_GT(inkColumns(rtlLeft).first, s->w * 3 / 4) << "right-to-left leads from the right";
}

TEST(TextEngine, EmptyTextRendersNothing) {
    TextEngine& te = TextEngine::Instance();
    TextStyle style;
    // Unlike a blank line within a text, empty text has no lines at all, so there is no surface
    // and callers must be ready for null.
    EXPECT_EQ(te.Render("", style, 100), nullptr);
    TextLayout l = te.Layout("", style, 100);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(te.PreferredSize("", style, 100), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
