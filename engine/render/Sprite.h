#pragma once
// A sprite is a region of a CPU-side image (generated at start-up). The render device turns
// images into textures on first use, so sprites exist without any renderer (headless logic tests).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Edges (pixels) that stay unscaled when the sprite is drawn nine-sliced.
struct SpriteBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string name;
    std::shared_ptr<SDL_Surface> image;  // RGBA32
    SDL_Rect rect{0, 0, 0, 0};           // region of image, pixels
    Vec2 pivot{0.5f, 0.5f};              // fraction of the region, from the lower left
    float pixelsPerUnit = 100;           // world size = pixel size / pixelsPerUnit
    SpriteBorder border;                 // nine-slice edges; empty: stretch the whole region
    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

}  // namespace engine
