#pragma once
// Blending straight into the pixels of an RGBA32 frame, for the headless device: SDL's generic
// software blitters take several times longer for the same alpha-blended and colour-modulated
// copies. The arithmetic is SDL's blend mode BLEND (source over, straight alpha, the texture's
// colour and alpha mods applied to the source), within a unit of rounding.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Premultiplied-alpha pixels in the byte order of SDL_PIXELFORMAT_RGBA32 (R, G, B, A), so that
// they blend into the frame without conversion.
struct PremultipliedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows packed

    size_t bytes() const { return pixels.size(); }
};

// Writes an opaque colour over area (already inside the surface).
void FillPixels(SDL_Surface& target, const SDL_Rect& area, SDL_Color color);

// Blends a flat colour of straight alpha over area (already inside the surface).
void BlendPixels(SDL_Surface& target, const SDL_Rect& area, SDL_Color color);

// Blends one premultiplied pixel (R, G, B, A), tinted as BlendImage tints, over area (already
// inside the surface): what BlendImage gives for an image all of that pixel.
void BlendPremultipliedPixels(SDL_Surface& target, const SDL_Rect& area, const uint8_t pixel[4], SDL_Color tint);

// Blends image over the surface with the image's top-left pixel at (x, y), each source pixel
// multiplied by tint (straight: colour times colour mod, alpha times alpha mod). Only the pixels
// inside clip (already inside the surface) change.
void BlendImage(SDL_Surface& target, const SDL_Rect& clip, const PremultipliedImage& image, int x, int y,
                SDL_Color tint);

// Blends the straight-alpha RGBA32 region src of image 1:1 over the surface, its top-left pixel at
// (x, y), mirrored as asked. Each pixel is premultiplied as it goes, rounded exactly as a
// resampled copy of the region at its own size would be, so both give the same frame; but no copy
// of the region is kept. row is working space, reused between calls.
void BlendStraightImage(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& image, const SDL_Rect& src, int x,
                        int y, SDL_Color tint, bool flipX, bool flipY, std::vector<uint8_t>& row);

}  // namespace engine
