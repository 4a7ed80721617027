#pragma once
// Sprite regions resampled once to the pixel size they are drawn at, so that a frame only blends
// them 1:1 instead of filtering every sprite again. Resampling is premultiplied (no dark fringes)
// with a filter as wide as the scale step, so shrunk art is smoothed rather than aliased. Bounded
// by bytes, least recently used first out; a copy not drawn for a while goes too (a size a tween
// passed through is not drawn again), and copies of images that died are dropped by DropExpired.
// A copy costs several filtered draws, so a layout is copied only in the third frame it is asked
// for, each within the idle time of the one before: a sprite mid-tween, at a new size every frame
// or two (or passing a size once on the way out and once on the way back), never is.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/Sprite.h"

namespace engine {

// The drawn size of the region, and how it is mirrored.
struct ScaledLayout {
    int width = 0, height = 0;
    bool flipX = false, flipY = false;

    bool operator==(const ScaledLayout&) const = default;
};

class ScaledSpriteCache {
public:
    static constexpr size_t kDefaultBudget = size_t{32} << 20;
    // Half a second at the headless frame rate.
    static constexpr uint64_t kDefaultIdleFrames = 60;
    // In which frame of being asked for a layout is copied.
    static constexpr int kFramesBeforeCopy = 3;

    // waitForReuse false copies a layout the first time it is asked for. A copy not asked for in
    // idleFrames frames is dropped.
    explicit ScaledSpriteCache(size_t budgetBytes = kDefaultBudget, bool waitForReuse = true,
                               uint64_t idleFrames = kDefaultIdleFrames)
        : budget_(budgetBytes), waitForReuse_(waitForReuse), idleFrames_(idleFrames) {}

    // Starts a frame: what was asked for before now counts as asked for a frame earlier, and
    // copies idle for too long go.
    void NextFrame();

    // The premultiplied pixel (R, G, B, A) that every pixel of the sprite's region holds, or
    // nullptr when they differ (or the sprite has no RGBA32 image). Such a region resamples to
    // that same pixel at any size, so it can be drawn as a flat colour and needs no copy. The
    // answer is kept per image region, and the pointer is valid until the next call.
    const uint8_t* UniformPixel(const Sprite& sprite);

    // The sprite's region at the layout's size. nullptr (draw it another way) while the layout
    // waits for reuse, when the sprite has no RGBA32 image, or when the copy would take more than a
    // quarter of the budget (one huge draw must not empty the cache). The pointer is valid until
    // the next Get, Forget or DropExpired.
    const PremultipliedImage* Get(const Sprite& sprite, const ScaledLayout& layout);

    // Drops the copies of an image whose pixels changed in place.
    void Forget(const SDL_Surface* image);
    // Drops the copies of images that have been freed.
    void DropExpired();

    size_t bytes() const { return bytes_; }
    size_t size() const { return entries_.size(); }
    size_t budget() const { return budget_; }
    // Copies made so far (hits do not count).
    uint64_t builds() const { return builds_; }

private:
    struct Key {
        const SDL_Surface* image;
        SDL_Rect rect;
        ScaledLayout layout;
        bool operator==(const Key& o) const {
            return image == o.image && SDL_RectEquals(&rect, &o.rect) && layout == o.layout;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::weak_ptr<SDL_Surface> image;  // tells a live image from a freed one at the same address
        PremultipliedImage pixels;
        uint64_t lastUsed = 0;  // the frame it was last asked for
    };
    struct Uniformity {
        std::weak_ptr<SDL_Surface> image;
        bool uniform = false;
        uint8_t pixel[4] = {0, 0, 0, 0};
    };
    using Lru = std::list<Entry>;  // most recently used first

    void Erase(Lru::iterator it);

    size_t budget_;
    bool waitForReuse_;
    uint64_t idleFrames_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    uint64_t builds_ = 0;
    Lru lru_;
    std::unordered_map<Key, Lru::iterator, KeyHash> entries_;
    struct Request {
        uint64_t last;  // the frame last asked in
        int frames;     // frames asked in, in a row of asks no further apart than the idle time
    };
    std::unordered_map<Key, Request, KeyHash> requests_;  // layouts waiting for their copy
    std::unordered_map<Key, Uniformity, KeyHash> uniform_;  // by image region (the layout left empty)
    // The resampler's working row, kept between copies.
    std::vector<float> midRow_;
};

}  // namespace engine
