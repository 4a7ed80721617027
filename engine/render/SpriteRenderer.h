#pragma once
// Draws one sprite at its transform's world position, rotation and lossy scale. The sprite's pivot
// sits on the position; a negative scale mirrors like a flip.
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s, int order = 0) : sprite(s) { sortingOrder = order; }

    const Sprite* sprite = nullptr;  // not owned (atlas sprites live for the program)
    Color color;                     // tint; alpha 0 draws nothing
    bool flipX = false;
    bool flipY = false;
    std::optional<Vec2> size;        // world units before scale; default: the sprite's own size
    // World rectangle (x, y the lower-left corner) outside which nothing of the sprite is drawn.
    std::optional<Rect> clipRect;

    // The unscaled size drawn (size override or the sprite's world size).
    Vec2 drawSize() const;
    // World-space axis-aligned box around the drawn sprite (rotation included).
    Rect worldBounds() const;

    void Draw(RenderContext& context) override;
};

}  // namespace engine
