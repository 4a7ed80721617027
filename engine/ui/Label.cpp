/*
 * Draws text by rendering it to a texture at screen resolution and placing that texture in the
 * rectangle. Measuring works in canvas units, while Draw multiplies font size and wrap width by
 * the canvas scale and divides the texture's size by it again. A key of the inputs decides whether
 * the last texture can be used again.
 */
#include "engine/ui/Label.h"

#include <SDL.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TextStyle Label::Style(float size) const {
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = Color{1, 1, 1, 1};  // white glyphs, tinted when drawn
    s.align = alignment;
    s.wrap = wrap;
    s.rightToLeft = rightToLeft;
    s.lineSpacing = lineSpacing;
    return s;
}

TextLayout Label::Layout() {
    float width = wrap ? rectTransform().rect().width : 0;
    return TextEngine::Instance().Layout(text, Style(fontSize), width);
}

float Label::preferredWidth() { return TextEngine::Instance().PreferredSize(text, Style(fontSize), 0).x; }

float Label::preferredHeight() {
    float width = wrap ? rectTransform().rect().width : 0;
    return TextEngine::Instance().PreferredSize(text, Style(fontSize), width).y;
}

void Label::Draw(UiDrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0 || text.empty()) return;
    Rect r = rectTransform().rect();
    float scale = Canvas::scaleFactor();
    // The scale is a divisor further down, so zero must not get past here.
    if (scale <= 0) return;
    // The width counts only when wrapping; otherwise resizing the rectangle renders nothing new.
    // Colour is left out because it is applied at drawing.
    RenderedKey key{text, fontSize * scale, wrap ? r.width * scale : 0, lineSpacing, bold, wrap, rightToLeft, alignment};
    if (!hasRendered_ || !(key == rendered_)) {
        TextStyle style = Style(key.pixelSize);
        sprite_.image = TextEngine::Instance().Render(text, style, key.maxWidth);
        sprite_.rect = sprite_.image ? SDL_Rect{0, 0, sprite_.image->w, sprite_.image->h} : SDL_Rect{};
        sprite_.name = "label";
        // Stored even when no image came back, so a failed render is not repeated until the key
        // changes.
        rendered_ = std::move(key);
        hasRendered_ = true;
        ++renderCount_;
    }
    if (!sprite_.image) return;
    // The block in local units, placed in the rectangle by the alignments.
    float w = sprite_.rect.w / scale, h = sprite_.rect.h / scale;
    float x = r.x;
    // Right-to-left labels mirror their alignment, as the text engine lays out their lines.
    TextAlign align = ResolvedAlign(Style(rendered_.pixelSize));
    if (align == TextAlign::Center) x = r.x + (r.width - w) / 2;
    else if (align == TextAlign::Right) x = r.x + r.width - w;
    float y = r.y + (r.height - h) / 2;
    // Local y grows upwards, so r.y is the bottom edge.
    if (verticalAlignment == VerticalAlign::Top) y = r.y + r.height - h;
    else if (verticalAlignment == VerticalAlign::Bottom) y = r.y;
    DrawQuad(ctx.device, &sprite_, ScreenQuad(ctx.canvas, {x, y, w, h}), c);
}

}  // namespace engine
