#pragma once
// The drawing surface of a frame: an SDL renderer on a window, or the software renderer on an
// off-screen surface when headless. Coordinates are screen pixels, origin top-left, y down.
#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ScaledSpriteCache.h"
#include "engine/render/Sprite.h"

namespace engine {

struct RenderVertex {
    Vec2 position;  // screen pixels
    Color color;
    Vec2 uv;        // 0..1 over the sprite's region
};

class RenderDevice {
public:
    // A window renderer (hardware when possible, software otherwise).
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window);
    // An off-screen software renderer of this size.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();

    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);

    int width() const;
    int height() const;
    SDL_Renderer* sdl() const { return renderer_; }

    void BeginFrame(Color clear);
    void Present();

    // Draws the sprite into dst (pixels), rotated by angleDeg clockwise about the centre of dst.
    void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angleDeg, Color tint, bool flipX = false,
                    bool flipY = false);
    // Nine-sliced into dst: the sprite's border edges keep their size (times borderScale, shrunk
    // when dst is too small), the middle stretches. A sprite with no border is simply stretched.
    void DrawSpriteSliced(const Sprite& sprite, const SDL_FRect& dst, Color tint, float borderScale = 1);
    // Triangles textured by the sprite (nullptr: untextured), for fills and meshes.
    void DrawTriangles(const Sprite* sprite, std::span<const RenderVertex> vertices);
    void FillRect(const SDL_FRect& rect, Color color);
    void DrawLine(Vec2 a, Vec2 b, float width, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    // Clips later drawing to rect (pixels); nullopt removes the clip.
    void SetClip(std::optional<SDL_Rect> rect);
    const std::optional<SDL_Rect>& clip() const { return clip_; }

    SDL_Texture* TextureFor(const std::shared_ptr<SDL_Surface>& image);
    // Drops the cached texture, and the scaled copies, of an image whose pixels were changed in place.
    void ForgetTexture(const SDL_Surface* image);
    size_t cachedTextureCount() const { return textures_.size(); }

    // Draw calls since the last BeginFrame.
    int drawCalls() const { return drawCalls_; }

    // Headless devices draw clears, rectangle fills and upright sprites (flipped or not, whole or
    // nine-sliced piece by piece) straight into the frame's pixels: one-coloured regions as flat
    // fills, regions at their own size from their image, others from copies resampled once to the
    // drawn size (made in the third frame a size is drawn; SDL draws it until then). Everything
    // else, and every draw of a window device, goes through SDL. Off sends everything through SDL,
    // to compare the two. Has no effect on a window device.
    void SetDirectPixels(bool on) { direct_ = on && target_ != nullptr; }
    bool directPixels() const { return direct_; }
    const ScaledSpriteCache& scaledSprites() const { return scaled_; }

    // A copy of what was drawn so far (RGBA32), nullptr on failure.
    std::shared_ptr<SDL_Surface> ReadPixels() const;
    // Reads back what was drawn and writes it as PNG. False (with the reason logged) on failure.
    bool SavePng(const std::string& path) const;

private:
    RenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target);
    // The frame's pixels ready to write (SDL's queued drawing done), and the area drawing may touch.
    SDL_Surface& DirectTarget(SDL_Rect& area);
    // How a sprite's region gets into the frame without SDL.
    struct DirectBlend {
        enum Kind { Offscreen, Straight, Flat, Copy } kind = Offscreen;
        SDL_Rect region{0, 0, 0, 0};  // the sprite's region inside its image
        uint8_t pixel[4] = {0, 0, 0, 0};  // Flat: the premultiplied colour
        const PremultipliedImage* copy = nullptr;  // Copy: valid until the cache makes another
    };
    // How the sprite's region stretched over dst (pixels) is blended; false when SDL has to draw it
    // (no copy yet, not an RGBA32 image, or too large). Makes the copy when it is due.
    bool PlanDirect(const Sprite& sprite, const SDL_Rect& dst, ScaledLayout layout, DirectBlend& plan);
    void BlendDirect(const Sprite& sprite, const SDL_Rect& dst, const ScaledLayout& layout, const DirectBlend& plan,
                     Color tint);
    // Both at once; false when SDL has to draw it.
    bool BlendScaled(const Sprite& sprite, const SDL_Rect& dst, const ScaledLayout& layout, Color tint);
    // Nine-slices the sprite over px with edges of these lengths, piece by piece.
    void DrawSlicedPieces(const Sprite& sprite, const SDL_Rect& px, float l, float rt, float t, float bt, Color tint);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless only
    bool direct_ = false;
    std::optional<SDL_Rect> clip_;
    ScaledSpriteCache scaled_;
    struct CachedTexture {
        std::weak_ptr<SDL_Surface> image;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;  // the frame count when last asked for
    };
    std::unordered_map<const SDL_Surface*, CachedTexture> textures_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<uint8_t> row_;  // one premultiplied row of a sprite drawn at its own size
    int drawCalls_ = 0;
    int64_t frames_ = 0;
};

}  // namespace engine
