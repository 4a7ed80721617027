#pragma once
// Anti-aliased drawing into an RGBA image, for the art generated at start-up. Shapes are signed
// distance fields (negative inside, in pixels), so edges get exact coverage and shapes combine
// (union, cut, grow, offset, rotate) without new rasterising code. Image space: pixels, origin
// top-left, y down.
#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Shape {
    std::function<float(Vec2)> distance;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds, pixels

    static Shape Circle(Vec2 center, float radius);
    static Shape Ellipse(Vec2 center, Vec2 radii);
    static Shape Box(float x, float y, float w, float h, float cornerRadius = 0);
    // A thick segment with round ends.
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    static Shape Polygon(std::vector<Vec2> points);
    static Shape Star(Vec2 center, float outer, float inner, int points, float rotationDeg = 0);
    // Tip at the bottom: `size` is the width across both lobes.
    static Shape Heart(Vec2 center, float size);

    Shape Union(const Shape& other) const;
    Shape Cut(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    // Grown outwards by amount (negative shrinks); corners round off.
    Shape Grow(float amount) const;
    // The band of this width centred on the outline.
    Shape Outline(float width) const;
    Shape Offset(Vec2 by) const;
    // Rotated clockwise on screen about pivot.
    Shape Rotate(Vec2 pivot, float degrees) const;
};

// Colour of a pixel, given its position and where it sits in the shape's bounds (0..1, top-left).
struct Paint {
    std::function<Color(Vec2 pixel, Vec2 uv)> at;

    Paint(Color c);
    static Paint Vertical(Color top, Color bottom);
    static Paint Radial(Vec2 center, float radius, Color inner, Color outer);
};

class Painter {
public:
    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Composites paint over the image where the shape covers; feather widens the soft edge.
    void Fill(const Shape& shape, const Paint& paint, float feather = 1);
    // A soft shadow of the shape, shifted by offset.
    void Shadow(const Shape& shape, Vec2 offset, float blur, Color color);
    // Removes coverage (holes, cut-outs).
    void Erase(const Shape& shape, float feather = 1);

    Color PixelAt(int x, int y) const;

    // RGBA32, straight alpha; transparent pixels take their neighbours' colour so that filtered
    // scaling shows no dark fringe.
    std::shared_ptr<SDL_Surface> ToSurface() const;
    Sprite ToSprite(float pixelsPerUnit = 128, Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {}) const;

private:
    int width_, height_;
    std::vector<Color> pixels_;  // premultiplied
};

}  // namespace engine
