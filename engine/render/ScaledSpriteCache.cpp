#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

namespace {

// Which source pixels make each destination pixel along one axis, and how much. A tent as wide
// as the scale step when shrinking (every source pixel counts), plain linear when growing.
struct AxisFilter {
    std::vector<int> first;  // per destination pixel, its first tap; one past the end closes it
    std::vector<int> index;  // source pixel, relative to the span
    std::vector<float> weight;
};

AxisFilter MakeFilter(int from, int to) {
    AxisFilter f;
    const float step = static_cast<float>(from) / static_cast<float>(to);
    const float radius = std::max(1.0f, step);
    for (int i = 0; i < to; ++i) {
        f.first.push_back(static_cast<int>(f.index.size()));
        const float centre = (i + 0.5f) * step - 0.5f;
        float sum = 0;
        for (int j = static_cast<int>(std::ceil(centre - radius)); j <= static_cast<int>(std::floor(centre + radius)); ++j) {
            float w = 1 - std::fabs(j - centre) / radius;
            if (w <= 0) continue;
            f.index.push_back(std::clamp(j, 0, from - 1));  // edges repeat: never read past the span
            f.weight.push_back(w);
            sum += w;
        }
        for (size_t k = f.first.back(); k < f.weight.size(); ++k) f.weight[k] /= sum;
    }
    f.first.push_back(static_cast<int>(f.index.size()));
    return f;
}

// Resamples the image region src into out's rectangle dst, premultiplying on the way in. Down
// the columns first, one destination row at a time from the source rows under its filter, then
// across that row: the only working space is one row of floats, however large the region.
void Resample(const SDL_Surface& image, const SDL_Rect& src, PremultipliedImage& out, const SDL_Rect& dst,
              std::vector<float>& midRow) {
    const size_t row = static_cast<size_t>(src.w) * 4;
    midRow.resize(row);
    float* mid = midRow.data();
    const AxisFilter down = MakeFilter(src.h, dst.h), across = MakeFilter(src.w, dst.w);
    for (int y = 0; y < dst.h; ++y) {
        std::fill(mid, mid + row, 0.0f);
        for (int k = down.first[y]; k < down.first[y + 1]; ++k) {
            const auto* from = static_cast<const uint8_t*>(image.pixels) +
                               static_cast<size_t>(src.y + down.index[k]) * image.pitch + src.x * 4;
            const float w = down.weight[k];
            for (int x = 0; x < src.w; ++x) {
                const float a = from[x * 4 + 3] * (1.0f / 255);
                for (int c = 0; c < 3; ++c) {
                    const float premultiplied = from[x * 4 + c] * a;
                    mid[x * 4 + c] += premultiplied * w;
                }
                mid[x * 4 + 3] += static_cast<float>(from[x * 4 + 3]) * w;
            }
        }
        uint8_t* to = out.pixels.data() + (static_cast<size_t>(dst.y + y) * out.width + dst.x) * 4;
        for (int x = 0; x < dst.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = across.first[x]; k < across.first[x + 1]; ++k) {
                const float* p = mid + across.index[k] * 4;
                const float w = across.weight[k];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
            }
            // Premultiplied colour never exceeds its alpha, whatever the rounding.
            const float a = std::clamp(acc[3], 0.0f, 255.0f);
            for (int c = 0; c < 3; ++c) to[x * 4 + c] = static_cast<uint8_t>(std::clamp(acc[c], 0.0f, a) + 0.5f);
            to[x * 4 + 3] = static_cast<uint8_t>(a + 0.5f);
        }
    }
}

void Mirror(PremultipliedImage& img, bool flipX, bool flipY) {
    auto* px = reinterpret_cast<uint32_t*>(img.pixels.data());
    if (flipX)
        for (int y = 0; y < img.height; ++y) std::reverse(px + static_cast<size_t>(y) * img.width, px + static_cast<size_t>(y + 1) * img.width);
    if (flipY)
        for (int y = 0; y < img.height / 2; ++y)
            std::swap_ranges(px + static_cast<size_t>(y) * img.width, px + static_cast<size_t>(y + 1) * img.width,
                             px + static_cast<size_t>(img.height - 1 - y) * img.width);
}

PremultipliedImage Build(const SDL_Surface& image, const SDL_Rect& rect, const ScaledLayout& layout, std::vector<float>& midRow) {
    PremultipliedImage out;
    out.width = layout.width;
    out.height = layout.height;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    Resample(image, rect, out, {0, 0, out.width, out.height}, midRow);
    Mirror(out, layout.flipX, layout.flipY);
    return out;
}

// Whether every pixel of the region is the same; if so its premultiplied value, rounded as the
// resampler rounds it.
bool Uniform(const SDL_Surface& image, const SDL_Rect& region, uint8_t pixel[4]) {
    const auto* base = static_cast<const uint8_t*>(image.pixels);
    uint32_t first;
    std::memcpy(&first, base + static_cast<size_t>(region.y) * image.pitch + region.x * 4, 4);
    for (int y = region.y; y < region.y + region.h; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * image.pitch + region.x * 4;
        for (int x = 0; x < region.w; ++x) {
            uint32_t v;
            std::memcpy(&v, row + x * 4, 4);
            if (v != first) return false;
        }
    }
    const auto* p = reinterpret_cast<const uint8_t*>(&first);
    const float a = p[3] * (1.0f / 255);
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(p[c] * a + 0.5f);
    pixel[3] = p[3];
    return true;
}

constexpr size_t kMaxWaiting = 4096;

void Mix(size_t& seed, size_t v) { seed ^= v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

size_t ScaledSpriteCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.image);
    for (int v : {k.rect.x, k.rect.y, k.rect.w, k.rect.h, k.layout.width, k.layout.height}) Mix(h, static_cast<size_t>(v));
    Mix(h, (k.layout.flipX ? 1u : 0u) | (k.layout.flipY ? 2u : 0u));
    return h;
}

const PremultipliedImage* ScaledSpriteCache::Get(const Sprite& sprite, const ScaledLayout& layout) {
    const SDL_Surface* image = sprite.image.get();
    if (!image || image->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(image)) return nullptr;
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    const size_t need = static_cast<size_t>(layout.width) * layout.height * 4;
    if (need > budget_ / 4) return nullptr;
    SDL_Rect bounds{0, 0, image->w, image->h}, region;
    if (!SDL_IntersectRect(&sprite.rect, &bounds, &region)) return nullptr;

    Key key{image, sprite.rect, layout};
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (it->second->image.lock() == sprite.image) {
            lru_.splice(lru_.begin(), lru_, it->second);
            it->second->lastUsed = frame_;
            return &it->second->pixels;
        }
        Erase(it->second);  // a freed image's address, reused
    }
    if (waitForReuse_) {
        auto [it, first] = requests_.try_emplace(key, Request{frame_, 1});
        Request& r = it->second;
        if (!first && r.last != frame_) {
            // Asks further apart than a copy may stay idle start over.
            r.frames = frame_ - r.last > idleFrames_ ? 1 : r.frames + 1;
            r.last = frame_;
        }
        if (r.frames < kFramesBeforeCopy) return nullptr;
        requests_.erase(it);
    }
    while (!lru_.empty() && bytes_ + need > budget_) Erase(std::prev(lru_.end()));
    lru_.push_front(Entry{key, sprite.image, Build(*image, region, layout, midRow_), frame_});
    entries_[key] = lru_.begin();
    bytes_ += need;
    ++builds_;
    return &lru_.front().pixels;
}

const uint8_t* ScaledSpriteCache::UniformPixel(const Sprite& sprite) {
    const SDL_Surface* image = sprite.image.get();
    if (!image || image->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(image)) return nullptr;
    SDL_Rect bounds{0, 0, image->w, image->h}, region;
    if (!SDL_IntersectRect(&sprite.rect, &bounds, &region)) return nullptr;
    // Regions of images made every frame (changing text) would pile up, as waiting layouts do.
    if (uniform_.size() >= kMaxWaiting) uniform_.clear();
    auto [it, made] = uniform_.try_emplace(Key{image, sprite.rect, {}});
    Uniformity& u = it->second;
    if (made || u.image.lock() != sprite.image) {
        u.image = sprite.image;
        u.uniform = Uniform(*image, region, u.pixel);
    }
    return u.uniform ? u.pixel : nullptr;
}

void ScaledSpriteCache::NextFrame() {
    ++frame_;
    // Sizes asked for once (a tween's steps) would pile up: now and then they all go.
    if (requests_.size() >= kMaxWaiting) requests_.clear();
    // The least recently used copy is the one idle the longest.
    while (!lru_.empty() && frame_ - lru_.back().lastUsed > idleFrames_) Erase(std::prev(lru_.end()));
}

void ScaledSpriteCache::Erase(Lru::iterator it) {
    bytes_ -= it->pixels.bytes();
    entries_.erase(it->key);
    lru_.erase(it);
}

void ScaledSpriteCache::Forget(const SDL_Surface* image) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (it->key.image == image) Erase(it);
        it = next;
    }
    std::erase_if(uniform_, [image](const auto& entry) { return entry.first.image == image; });
}

void ScaledSpriteCache::DropExpired() {
    requests_.clear();  // they may name freed images, whose addresses a new image can take
    std::erase_if(uniform_, [](const auto& entry) { return entry.second.image.expired(); });
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (it->image.expired()) Erase(it);
        it = next;
    }
}

}  // namespace engine
