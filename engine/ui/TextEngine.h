#pragma once
// Lays out and rasterises UTF-8 text with the bundled sans font: word wrap by measuring, explicit
// line breaks, per-line alignment and right-to-left shaping. Works without a window or renderer, so
// labels measure and draw the same headless as on screen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 36;  // pixel size of the font
    bool bold = false;
    Color color;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    // Shapes the text right to left; Left and Right alignment then swap, so a label that leads
    // from the left in a left-to-right language leads from the right.
    bool rightToLeft = false;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

// The alignment the lines are drawn with: Left and Right swap for right-to-left text. Whoever
// places the rendered block in a rectangle should place it by this too.
constexpr TextAlign ResolvedAlign(const TextStyle& style) {
    if (!style.rightToLeft || style.align == TextAlign::Center) return style.align;
    return style.align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

struct TextLine {
    std::string text;
    float width;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // lines * lineHeight
    float lineHeight = 0;
};

// Main thread only, like the rest of the engine's services.
class TextEngine {
public:
    static TextEngine& Instance();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Splits the text into lines no wider than maxWidth (maxWidth <= 0 or style.wrap false: only
    // explicit '\n' breaks). Invalid UTF-8 is shown as U+FFFD.
    TextLayout Layout(std::string_view utf8, const TextStyle& style, float maxWidth);
    // The size of the laid-out block.
    Vec2 PreferredSize(std::string_view utf8, const TextStyle& style, float maxWidth);
    // An RGBA32 surface of the laid-out block in the style colour; nullptr for empty text.
    std::shared_ptr<SDL_Surface> Render(std::string_view utf8, const TextStyle& style, float maxWidth);

private:
    TextEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
