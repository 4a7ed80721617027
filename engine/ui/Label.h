#pragma once
// Text over the element's rectangle, laid out by the text engine: wrapped at the rectangle's width,
// aligned in it, drawn at the screen's resolution. The texture is rendered again only when the
// text, the style or the pixel size changes; the colour is a tint and costs nothing.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextEngine.h"

namespace engine {

enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 36;  // canvas units
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;
    bool rightToLeft = false;
    float lineSpacing = 1;

    // The text laid out at the rectangle's width, in canvas units.
    TextLayout Layout();
    // Width of the text on one line (explicit breaks aside), and height at the rectangle's width.
    float preferredWidth();
    float preferredHeight();
    // Times the texture was rendered.
    int renderCount() const { return renderCount_; }

    void Draw(UiDrawContext& ctx) override;

private:
    TextStyle Style(float size) const;

    struct RenderedKey {
        std::string text;
        float pixelSize = 0, maxWidth = 0, lineSpacing = 0;
        bool bold = false, wrap = false, rightToLeft = false;
        TextAlign align = TextAlign::Center;
        bool operator==(const RenderedKey&) const = default;
    };
    RenderedKey rendered_;
    bool hasRendered_ = false;
    Sprite sprite_;
    int renderCount_ = 0;
};

}  // namespace engine
