#pragma once
// Sprite regions resampled once to the pixel size they are drawn at, so that a frame only blends
// them 1:1 instead of filtering every sprite again. Resampling is premultiplied (no dark fringes)
// with a filter as wide as the scale step, so shrunk art is smoothed rather than aliased. Bounded
// by bytes, least recently used first out; copies of images that died are dropped by DropExpired.
// A copy costs several filtered draws, so a layout is copied only once it is asked for again in a
// later frame: a sprite mid-tween, at a new size every frame, never is.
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

// How the region lands on its drawn size: stretched whole, or nine-sliced with these edge widths
// (destination pixels, left + right <= width, top + bottom <= height).
struct ScaledLayout {
    int width = 0, height = 0;
    bool sliced = false;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool flipX = false, flipY = false;

    bool operator==(const ScaledLayout&) const = default;
};

class ScaledSpriteCache {
public:
    static constexpr size_t kDefaultBudget = size_t{32} << 20;

    // waitForReuse false copies a layout the first time it is asked for.
    explicit ScaledSpriteCache(size_t budgetBytes = kDefaultBudget, bool waitForReuse = true)
        : budget_(budgetBytes), waitForReuse_(waitForReuse) {}

    // Starts a frame: what was asked for before now counts as asked for in an earlier frame.
    void NextFrame();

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
        SpriteBorder border;  // only when sliced
        ScaledLayout layout;
        bool operator==(const Key& o) const {
            return image == o.image && SDL_RectEquals(&rect, &o.rect) && border == o.border && layout == o.layout;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::weak_ptr<SDL_Surface> image;  // tells a live image from a freed one at the same address
        PremultipliedImage pixels;
    };
    using Lru = std::list<Entry>;  // most recently used first

    void Erase(Lru::iterator it);

    size_t budget_;
    bool waitForReuse_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    uint64_t builds_ = 0;
    Lru lru_;
    std::unordered_map<Key, Lru::iterator, KeyHash> entries_;
    std::unordered_map<Key, uint64_t, KeyHash> requests_;  // layouts waiting, by the frame first asked
    // The resampler's working rows, kept between copies: fresh large buffers cost more in page
    // faults than the filtering itself.
    std::vector<float> inRows_, midRows_;
};

}  // namespace engine
