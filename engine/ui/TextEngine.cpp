/*
 * Lays out UTF-8 text with SDL_ttf and draws it into an RGBA surface. Text is first sanitized,
 * then split at newlines and, when asked, wrapped by measuring candidate lines with the font.
 * Render runs Layout first and uses its line widths and line height to size the surface and place
 * each line, so measured and drawn text agree. The fonts are opened on demand and cached in Impl
 * by pixel size and weight; since a cached font also carries a text direction and script, it has
 * to be fetched through FontFor for each text.
 */
#include "engine/ui/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Lead byte first, then six bits per continuation byte: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at s[i]; false (and a one-byte advance) for an ill-formed sequence:
// stray continuation bytes, truncation, overlong forms, surrogates and values past U+10FFFF.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra;
    // The smallest code point that needs this many bytes. A smaller result is an overlong form: C0
    // 80 decodes to 0, below 0x80, and is refused.
    char32_t minimum;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    // i + extra is the index of the last byte needed, so this catches a sequence cut off by the
    // end before the loop reads past it.
    if (i + extra >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: in
            // E2 41 42 the letters A and B survive.
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

// Well-formed UTF-8 for the font library: ill-formed bytes become U+FFFD, "\r\n" and lone '\r'
// become '\n', tabs become spaces and other C0 controls (NUL included, which would cut the C string
// short) are dropped.
std::string Sanitize(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        if (!DecodeUtf8(in, i, cp)) {
            // One replacement per rejected byte: E2 82 at the end of the text gives two.
            out += kReplacement;
            continue;
        }
        if (cp == '\r') {
            // The decoder has already moved i past the '\r', so in[i] is the byte after it.
            if (i < in.size() && in[i] == '\n') ++i;
            out += '\n';
        } else if (cp == '\t') {
            out += ' ';
        } else if (cp < 0x20 && cp != '\n') {
            continue;
        } else {
            AppendUtf8(out, cp);
        }
    }
    return out;
}

// Marks that attach to the code point before them: a line never starts with one.
bool IsCombining(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0591 && cp <= 0x05C7) ||
           (cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||
           (cp >= 0x06D6 && cp <= 0x06ED) || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0x20D0 && cp <= 0x20FF);
}

// Byte offsets where a sanitized string may be cut: between code points, never before a mark.
std::vector<size_t> CutPoints(std::string_view s) {
    std::vector<size_t> cuts;
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t cp = 0;
        DecodeUtf8(s, i, cp);
        if (start > 0 && !IsCombining(cp)) cuts.push_back(start);
    }
    // The end is a cut too, so the list is never empty. For "e", U+0301, "x" the cuts are 3 and 4:
    // the mark stays with its letter.
    cuts.push_back(s.size());
    return cuts;
}

// Writes the four-letter script tag only on a match; otherwise script is left untouched.
bool IsRtlChar(char32_t cp, const char** script) {
    if (cp >= 0x0590 && cp <= 0x05FF) return *script = "Hebr", true;
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return *script = "Arab", true;
    return false;
}

// The script of the first right-to-left letter; "Zzzz" lets the shaper guess.
const char* RtlScript(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const char* script = nullptr;
        if (DecodeUtf8(s, i, cp) && IsRtlChar(cp, &script)) return script;
    }
    return "Zzzz";
}

}  // namespace

// Owns the SDL_ttf library state and the open fonts, which live until the engine is destroyed.
struct TextEngine::Impl {
    bool initTried = false;
    bool ready = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::set<std::string> failedPaths;

    ~Impl() {
        // Fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        if (ready) TTF_Quit();
    }

    bool EnsureInit() {
        if (!initTried) {
            // Set before the attempt, so a failed start is logged once and later calls return
            // false at once.
            initTried = true;
            ready = TTF_Init() == 0;
            if (!ready) Log::Error(std::string("TextEngine: TTF_Init failed: ") + TTF_GetError());
        }
        return ready;
    }

    // The cached font for this style, with its direction and script set for the text at hand.
    TTF_Font* FontFor(const TextStyle& style, std::string_view text) {
        if (!EnsureInit()) return nullptr;
        // Rounding NaN or infinity to an integer has no defined result; such sizes become 0 and
        // are then clamped to the minimum.
        float size = std::isfinite(style.size) ? style.size : 0;
        int px = std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
        auto key = std::make_pair(px, style.bold);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            std::string path = std::string(QUORVEL_FONT_DIR) +
                               (style.bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
            TTF_Font* font = TTF_OpenFont(path.c_str(), px);
            if (!font) {
                // A failed open is not cached, so each call tries again, but the error is logged
                // once per path.
                if (failedPaths.insert(path).second)
                    Log::Error("TextEngine: cannot open font " + path + ": " + TTF_GetError());
                return nullptr;
            }
            it = fonts.emplace(key, font).first;
        }
        TTF_Font* font = it->second;
        // Direction and script are per font; the cache is shared, so set them on every use.
        // Without HarfBuzz these fail and the text is drawn left to right.
        TTF_SetFontDirection(font, style.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, style.rightToLeft ? RtlScript(text) : "Zzzz");
        return font;
    }
};

namespace {

float Measure(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as width 0, so the wrapper takes it as fitting.
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

void TrimTrailingSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Greedy wrap of one paragraph (no '\n') into lines no wider than maxWidth.
class ParagraphWrapper {
public:
    ParagraphWrapper(TTF_Font* font, float maxWidth, std::vector<TextLine>& out)
        : font_(font), maxWidth_(maxWidth), out_(out) {}

    // Takes each run of spaces together with the word after it, so "aa  bb" is added as "aa" and
    // then two spaces with "bb".
    void Wrap(std::string_view para) {
        size_t i = 0;
        while (i < para.size()) {
            size_t spaceEnd = para.find_first_not_of(' ', i);
            if (spaceEnd == std::string_view::npos) break;  // trailing spaces take no room
            size_t wordEnd = std::min(para.find(' ', spaceEnd), para.size());
            AddWord(para.substr(i, spaceEnd - i), para.substr(spaceEnd, wordEnd - spaceEnd));
            i = wordEnd;
        }
        // Emits the line still being filled. An empty paragraph also reaches this and gives one
        // empty line, which keeps blank lines in the layout.
        Emit(line_);
    }

private:
    void AddWord(std::string_view spaces, std::string_view word) {
        std::string candidate = line_;
        candidate.append(spaces).append(word);
        // Measures the whole line anew instead of adding widths, because kerning and shaping can
        // change the total. When the word does not fit, the spaces before it are dropped with the
        // break.
        if (Measure(font_, candidate) <= maxWidth_) {
            line_ = std::move(candidate);
            return;
        }
        if (!line_.empty()) {
            Emit(line_);
            line_.clear();
        }
        std::string rest(word);
        // Cuts a word wider than a full line into pieces: with glyphs 10 wide and a limit of 50,
        // twelve letters give 5, 5 and a rest of 2, which the next word may still join.
        while (Measure(font_, rest) > maxWidth_) {
            size_t cut = LongestFittingPrefix(rest);
            if (cut >= rest.size()) break;  // one glyph wider than the line stands alone
            Emit(rest.substr(0, cut));
            rest.erase(0, cut);
        }
        line_ = std::move(rest);
    }

    // The longest prefix (at least one character) of a too-wide word that fits.
    size_t LongestFittingPrefix(const std::string& word) const {
        std::vector<size_t> cuts = CutPoints(word);
        // The search assumes that a longer prefix is not narrower. For those twelve letters it
        // goes from (0, 11) to (0, 5), (2, 5), (3, 5) and (4, 5), and cuts[4] is 5 letters.
        size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] always taken; cuts[hi] known too wide
        while (lo + 1 < hi) {
            size_t mid = (lo + hi) / 2;
            if (Measure(font_, word.substr(0, cuts[mid])) <= maxWidth_) lo = mid;
            else hi = mid;
        }
        if (lo == 0 && Measure(font_, word.substr(0, cuts[0])) > maxWidth_) return cuts[0];
        return cuts[lo];
    }

    void Emit(std::string text) {
        // Trimmed before measuring, so trailing spaces do not shift centred or right-aligned
        // lines.
        TrimTrailingSpaces(text);
        float w = Measure(font_, text);
        out_.push_back({std::move(text), w});
    }

    TTF_Font* font_;
    float maxWidth_;
    // A reference to the caller's list, which must outlive the wrapper.
    std::vector<TextLine>& out_;
    // The line being filled, not yet in out_.
    std::string line_;
};

}  // namespace

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
TextEngine::~TextEngine() = default;

TextEngine& TextEngine::Instance() {
    static TextEngine instance;
    return instance;
}

TextLayout TextEngine::Layout(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextLayout layout;
    // Empty text has no lines and no height, while a lone "\n" gives two empty lines.
    if (utf8.empty()) return layout;
    std::string text = Sanitize(utf8);
    TTF_Font* font = impl_->FontFor(style, text);
    if (!font) return layout;

    const bool wrap = style.wrap && maxWidth > 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // For the last paragraph nl is npos, which as a length means up to the end.
        std::string_view para = std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start);
        if (wrap) {
            ParagraphWrapper(font, maxWidth, layout.lines).Wrap(para);
        } else {
            std::string line(para);
            TrimTrailingSpaces(line);
            float w = Measure(font, line);
            layout.lines.push_back({std::move(line), w});
        }
        // Tested after the paragraph is added, so text ending in '\n' gets a final empty line.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    // A zero, negative or non-finite spacing falls back to the font's own line skip.
    float spacing = std::isfinite(style.lineSpacing) && style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * spacing;
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    return layout;
}

Vec2 TextEngine::PreferredSize(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextLayout layout = Layout(utf8, style, maxWidth);
    return {layout.width, layout.height};
}

std::shared_ptr<SDL_Surface> TextEngine::Render(std::string_view utf8, const TextStyle& style,
                                                float maxWidth) {
    TextLayout layout = Layout(utf8, style, maxWidth);
    const int width = static_cast<int>(std::ceil(layout.width));
    // Rounded up so a fractional height keeps its last row: three lines of 17.6 make 52.8, so 53
    // pixels.
    const int height = static_cast<int>(std::ceil(layout.height));
    // Text made only of spaces or newlines has width 0 and ends here, so callers must expect
    // nullptr for it as well as for a failure.
    if (width <= 0 || height <= 0) return nullptr;
    TTF_Font* font = impl_->FontFor(style, Sanitize(utf8));
    if (!font) return nullptr;

    std::shared_ptr<SDL_Surface> target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!target) {
        Log::Error(std::string("TextEngine: cannot create surface: ") + SDL_GetError());
        return nullptr;
    }
    // Every pixel carries the style colour; the glyphs live in the alpha channel alone, so
    // overlapping lines (line spacing below 1) combine without dark fringes.
    const auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    const Uint8 r = to8(style.color.r), g = to8(style.color.g), b = to8(style.color.b);
    const float alpha = Clamp01(style.color.a);
    SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, r, g, b, 0));

    const TextAlign align = ResolvedAlign(style);

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Blank lines draw nothing but still count in i, which sets the height of the lines below.
        if (line.text.empty()) continue;
        // The white is not used; just the alpha of these pixels, the glyph coverage, is read
        // below.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) continue;
        // RGBA32 fixes the byte order as R, G, B, A on any platform, which the offset of 3 below
        // relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;

        int x = 0;
        // In a block 100 wide, a line of 40 starts at 30 when centred and at 60 when
        // right-aligned.
        if (align == TextAlign::Center) x = static_cast<int>(std::lround((layout.width - line.width) / 2));
        else if (align == TextAlign::Right) x = static_cast<int>(std::lround(layout.width - line.width));
        // Computed from the index, so rounding does not build up: a line height of 17.6 gives 0,
        // 18, 35, 53.
        const int y = static_cast<int>(std::lround(static_cast<float>(i) * layout.lineHeight));

        SDL_LockSurface(rgba);
        SDL_LockSurface(target.get());
        for (int sy = 0; sy < rgba->h; ++sy) {
            const int ty = y + sy;
            // Glyph surfaces can be taller than a tightly spaced line and stick out of the target,
            // so rows and columns outside it are skipped.
            if (ty < 0 || ty >= height) continue;
            auto* src = static_cast<Uint8*>(rgba->pixels) + sy * rgba->pitch;
            auto* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
            for (int sx = 0; sx < rgba->w; ++sx) {
                const int tx = x + sx;
                if (tx < 0 || tx >= width) continue;
                // The style's alpha scales the coverage: 200 at alpha 0.5 becomes 100.
                const Uint8 sa = static_cast<Uint8>(std::lround(src[sx * 4 + 3] * alpha));
                Uint8& da = dst[tx * 4 + 3];
                // Source-over for alpha alone: 128 over 128 gives 128 + 63 = 191. The sum cannot
                // pass 255, so the byte does not wrap.
                da = static_cast<Uint8>(sa + da * (255 - sa) / 255);
            }
        }
        SDL_UnlockSurface(target.get());
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return target;
}

}  // namespace engine
