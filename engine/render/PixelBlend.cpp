#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded, exact for every product of two bytes.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

uint8_t* Row(SDL_Surface& target, int y) { return static_cast<uint8_t*>(target.pixels) + static_cast<size_t>(y) * target.pitch; }

// Per-channel factors that turn a premultiplied source pixel into its tinted value: colour mods
// scale with the alpha mod because the source is premultiplied.
struct Modulation {
    uint8_t m[4];
    bool plain;  // all 255: the source goes over unchanged
};

Modulation ModulationOf(SDL_Color tint) {
    Modulation mod{{static_cast<uint8_t>(Div255(tint.r * tint.a)), static_cast<uint8_t>(Div255(tint.g * tint.a)),
                    static_cast<uint8_t>(Div255(tint.b * tint.a)), tint.a},
                   false};
    mod.plain = mod.m[0] == 255 && mod.m[1] == 255 && mod.m[2] == 255 && mod.m[3] == 255;
    return mod;
}

inline void BlendPixel(uint8_t* d, const uint8_t* s, const Modulation& mod) {
    uint32_t c[4] = {s[0], s[1], s[2], s[3]};
    if (!mod.plain)
        for (int k = 0; k < 4; ++k) c[k] = Div255(c[k] * mod.m[k]);
    if (c[3] == 0) return;
    uint32_t inv = 255 - c[3];
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(std::min<uint32_t>(255, c[k] + Div255(d[k] * inv)));
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two (already tinted) pixels widened to 16-bit lanes over two of the frame. Products of two
// bytes fit an unsigned 16-bit lane.
inline __m128i OverWide(__m128i s, __m128i d) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));
}

inline bool AllOpaque(__m128i pixels, __m128i alpha) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), alpha)) == 0xFFFF;
}
#endif

// Premultiplies whole groups of four straight pixels of src into dst, rounding as Div255 does;
// done is how many it did, the rest being left to the caller.
inline void PremultiplyRow(const uint8_t* src, uint8_t* dst, int n, int& done) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto half = [&](__m128i wide) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i scaled = Div255x8(_mm_mullo_epi16(wide, a));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, scaled), _mm_and_si128(alphaLanes, wide));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(px, zero)), half(_mm_unpackhi_epi8(px, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
    }
#endif
    done = i;
}

// Blends n pixels of src over dst. kStep is 4 for an image row, 0 for one repeated pixel (the
// pixel then has to be stored four times over for the wide path).
template <int kStep>
void BlendRow(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i m = _mm_setr_epi16(mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2], mod.m[3]);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * kStep));
        __m128i a = _mm_and_si128(s, alpha);
        // Clear pixels leave the frame alone; opaque ones under no tint replace it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        auto* out = reinterpret_cast<__m128i*>(dst + i * 4);
        if (mod.plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if (!mod.plain) {
            slo = Div255x8(_mm_mullo_epi16(slo, m));
            shi = Div255x8(_mm_mullo_epi16(shi, m));
            // Opaque art under an opaque tint hides the frame: no need to read it.
            __m128i tinted = _mm_packus_epi16(slo, shi);
            if (AllOpaque(tinted, alpha)) {
                _mm_storeu_si128(out, tinted);
                continue;
            }
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i lo = OverWide(slo, _mm_unpacklo_epi8(d, zero));
        __m128i hi = OverWide(shi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) BlendPixel(dst + i * 4, src + i * kStep, mod);
}

}  // namespace

void FillPixels(SDL_Surface& target, const SDL_Rect& area, SDL_Color color) {
    const uint8_t bytes[4] = {color.r, color.g, color.b, 255};
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    for (int y = area.y; y < area.y + area.h; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(Row(target, y)) + area.x, area.w, value);
}

void BlendPixels(SDL_Surface& target, const SDL_Rect& area, SDL_Color color) {
    if (color.a == 0) return;
    if (color.a == 255) {
        FillPixels(target, area, color);
        return;
    }
    const uint8_t a = color.a;
    const uint8_t pixel[4] = {static_cast<uint8_t>(Div255(color.r * a)), static_cast<uint8_t>(Div255(color.g * a)),
                              static_cast<uint8_t>(Div255(color.b * a)), a};
    uint8_t repeated[16];
    for (int k = 0; k < 16; ++k) repeated[k] = pixel[k % 4];
    const Modulation plain = ModulationOf({255, 255, 255, 255});
    for (int y = area.y; y < area.y + area.h; ++y) BlendRow<0>(Row(target, y) + area.x * 4, repeated, area.w, plain);
}

void BlendPremultipliedPixels(SDL_Surface& target, const SDL_Rect& area, const uint8_t pixel[4], SDL_Color tint) {
    if (tint.a == 0 || pixel[3] == 0 || area.w <= 0 || area.h <= 0) return;
    // Tinted once here, exactly as BlendRow tints each pixel; then every pixel is the same plain
    // one, and an opaque one is only a fill.
    const Modulation mod = ModulationOf(tint);
    uint8_t tinted[4];
    for (int k = 0; k < 4; ++k) tinted[k] = static_cast<uint8_t>(mod.plain ? pixel[k] : Div255(pixel[k] * mod.m[k]));
    if (tinted[3] == 0) return;
    if (tinted[3] == 255) {
        uint32_t value;
        std::memcpy(&value, tinted, 4);
        for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(reinterpret_cast<uint32_t*>(Row(target, y)) + area.x, area.w, value);
        return;
    }
    uint8_t repeated[16];
    for (int k = 0; k < 16; ++k) repeated[k] = tinted[k % 4];
    const Modulation plain = ModulationOf({255, 255, 255, 255});
    for (int y = area.y; y < area.y + area.h; ++y) BlendRow<0>(Row(target, y) + area.x * 4, repeated, area.w, plain);
}

void BlendImage(SDL_Surface& target, const SDL_Rect& clip, const PremultipliedImage& image, int x, int y,
                SDL_Color tint) {
    if (tint.a == 0) return;
    int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    int x1 = std::min(x + image.width, clip.x + clip.w), y1 = std::min(y + image.height, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    const Modulation mod = ModulationOf(tint);
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = image.pixels.data() + (static_cast<size_t>(row - y) * image.width + (x0 - x)) * 4;
        BlendRow<4>(Row(target, row) + x0 * 4, src, x1 - x0, mod);
    }
}

void BlendStraightImage(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& image, const SDL_Rect& src, int x,
                        int y, SDL_Color tint, bool flipX, bool flipY, std::vector<uint8_t>& row) {
    if (tint.a == 0) return;
    int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    int x1 = std::min(x + src.w, clip.x + clip.w), y1 = std::min(y + src.h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    const Modulation mod = ModulationOf(tint);
    const int n = x1 - x0;
    row.resize(static_cast<size_t>(n) * 4);
    for (int at = y0; at < y1; ++at) {
        const int sy = src.y + (flipY ? src.h - 1 - (at - y) : at - y);
        const auto* from = static_cast<const uint8_t*>(image.pixels) + static_cast<size_t>(sy) * image.pitch;
        // The source column of the first pixel drawn, and which way the columns run.
        const int first = flipX ? src.x + src.w - 1 - (x0 - x) : src.x + (x0 - x);
        const int step = flipX ? -1 : 1;
        int i = 0;
        if (!flipX) PremultiplyRow(from + static_cast<size_t>(first) * 4, row.data(), n, i);
        for (; i < n; ++i) {
            const uint8_t* p = from + static_cast<size_t>(first + i * step) * 4;
            uint8_t* q = row.data() + static_cast<size_t>(i) * 4;
            const uint32_t a = p[3];
            q[0] = static_cast<uint8_t>(Div255(p[0] * a));
            q[1] = static_cast<uint8_t>(Div255(p[1] * a));
            q[2] = static_cast<uint8_t>(Div255(p[2] * a));
            q[3] = static_cast<uint8_t>(a);
        }
        BlendRow<4>(Row(target, at) + x0 * 4, row.data(), n, mod);
    }
}

}  // namespace engine
