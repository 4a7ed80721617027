#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <cmath>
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
// the rows first, while they are long runs of floats that vectorise, then across.
void Resample(const SDL_Surface& image, const SDL_Rect& src, PremultipliedImage& out, const SDL_Rect& dst,
              std::vector<float>& inRows, std::vector<float>& midRows) {
    const size_t row = static_cast<size_t>(src.w) * 4;
    inRows.resize(row * src.h);
    midRows.resize(row * dst.h);
    float* in = inRows.data();
    float* mid = midRows.data();

    for (int y = 0; y < src.h; ++y) {
        const auto* from = static_cast<const uint8_t*>(image.pixels) + static_cast<size_t>(src.y + y) * image.pitch + src.x * 4;
        float* to = in + y * row;
        for (int x = 0; x < src.w; ++x) {
            const float a = from[x * 4 + 3] * (1.0f / 255);
            for (int c = 0; c < 3; ++c) to[x * 4 + c] = from[x * 4 + c] * a;
            to[x * 4 + 3] = from[x * 4 + 3];
        }
    }
    const AxisFilter down = MakeFilter(src.h, dst.h), across = MakeFilter(src.w, dst.w);
    for (int y = 0; y < dst.h; ++y) {
        float* to = mid + y * row;
        std::fill(to, to + row, 0.0f);
        for (int k = down.first[y]; k < down.first[y + 1]; ++k) {
            const float* from = in + down.index[k] * row;
            const float w = down.weight[k];
            for (size_t i = 0; i < row; ++i) to[i] += from[i] * w;
        }
    }
    for (int y = 0; y < dst.h; ++y) {
        const float* from = mid + y * row;
        uint8_t* to = out.pixels.data() + (static_cast<size_t>(dst.y + y) * out.width + dst.x) * 4;
        for (int x = 0; x < dst.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = across.first[x]; k < across.first[x + 1]; ++k) {
                const float* p = from + across.index[k] * 4;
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

PremultipliedImage Build(const SDL_Surface& image, const SDL_Rect& rect, const SpriteBorder& border, const ScaledLayout& layout,
                         std::vector<float>& inRows, std::vector<float>& midRows) {
    PremultipliedImage out;
    out.width = layout.width;
    out.height = layout.height;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    if (!layout.sliced) {
        Resample(image, rect, out, {0, 0, out.width, out.height}, inRows, midRows);
    } else {
        // Edges wider than the region are cut to it: the pieces never reach outside the region.
        auto X = [&rect](int x) { return std::clamp(x, rect.x, rect.x + rect.w); };
        auto Y = [&rect](int y) { return std::clamp(y, rect.y, rect.y + rect.h); };
        const int sx[4] = {rect.x, X(rect.x + border.left), X(rect.x + rect.w - border.right), rect.x + rect.w};
        const int sy[4] = {rect.y, Y(rect.y + border.top), Y(rect.y + rect.h - border.bottom), rect.y + rect.h};
        const int l = std::clamp(layout.left, 0, out.width), t = std::clamp(layout.top, 0, out.height);
        const int dx[4] = {0, l, std::clamp(out.width - layout.right, l, out.width), out.width};
        const int dy[4] = {0, t, std::clamp(out.height - layout.bottom, t, out.height), out.height};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                SDL_Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) Resample(image, s, out, d, inRows, midRows);
            }
    }
    Mirror(out, layout.flipX, layout.flipY);
    return out;
}

constexpr size_t kMaxWaiting = 4096;
constexpr size_t kKeptRowFloats = size_t{1} << 20;  // what a large sprite needs; a huge one's are let go

void Mix(size_t& seed, size_t v) { seed ^= v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

size_t ScaledSpriteCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.image);
    for (int v : {k.rect.x, k.rect.y, k.rect.w, k.rect.h, k.layout.width, k.layout.height, k.layout.left, k.layout.right,
                  k.layout.top, k.layout.bottom, k.border.left, k.border.right, k.border.top, k.border.bottom})
        Mix(h, static_cast<size_t>(v));
    Mix(h, (k.layout.sliced ? 1u : 0u) | (k.layout.flipX ? 2u : 0u) | (k.layout.flipY ? 4u : 0u));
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

    Key key{image, sprite.rect, layout.sliced ? sprite.border : SpriteBorder{}, layout};
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (it->second->image.lock() == sprite.image) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return &it->second->pixels;
        }
        Erase(it->second);  // a freed image's address, reused
    }
    if (waitForReuse_) {
        auto [it, first] = requests_.try_emplace(key, frame_);
        if (first || it->second == frame_) return nullptr;
        requests_.erase(it);
    }
    while (!lru_.empty() && bytes_ + need > budget_) Erase(std::prev(lru_.end()));
    lru_.push_front(Entry{key, sprite.image, Build(*image, region, key.border, layout, inRows_, midRows_)});
    for (auto* rows : {&inRows_, &midRows_})
        if (rows->capacity() > kKeptRowFloats) *rows = std::vector<float>();
    entries_[key] = lru_.begin();
    bytes_ += need;
    ++builds_;
    return &lru_.front().pixels;
}

void ScaledSpriteCache::NextFrame() {
    ++frame_;
    // Sizes asked for once (a tween's steps) would pile up: now and then they all go.
    if (requests_.size() >= kMaxWaiting) requests_.clear();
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
}

void ScaledSpriteCache::DropExpired() {
    requests_.clear();  // they may name freed images, whose addresses a new image can take
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (it->image.expired()) Erase(it);
        it = next;
    }
}

}  // namespace engine
