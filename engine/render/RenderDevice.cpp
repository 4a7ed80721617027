#include "engine/render/RenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/PixelBlend.h"

namespace engine {

namespace {

RenderDevice* g_current = nullptr;

uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

// Forget textures of images freed since; done now and then rather than every frame.
constexpr int64_t kSweepEveryFrames = 120;

// Pixels a rectangle covers: those whose centres lie inside, as a GPU rasterises it, so that
// rectangles sharing an edge neither overlap nor leave a gap.
SDL_Rect PixelRect(const SDL_FRect& r) {
    static constexpr float kFar = 1 << 24;  // beyond any frame, and still exact as an int
    auto edge = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar))); };
    int x0 = edge(r.x), y0 = edge(r.y);
    return {x0, y0, edge(r.x + r.w) - x0, edge(r.y + r.h) - y0};
}

// SDL turns sprites of any angle, even a rounding error away from zero: those are upright.
bool Upright(double angleDeg) { return std::fabs(std::remainder(angleDeg, 360.0)) < 1e-3; }

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        Log::Warning(std::string("no hardware renderer, falling back to software: ") + SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(window, r, nullptr));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        Log::Error(std::string("cannot create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(nullptr, r, target));
}

RenderDevice::RenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target)
    : window_(window), renderer_(renderer), target_(target), direct_(target != nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
    if (g_current == this) g_current = nullptr;
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

RenderDevice* RenderDevice::Current() { return g_current; }
void RenderDevice::SetCurrent(RenderDevice* device) { g_current = device; }

int RenderDevice::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int RenderDevice::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void RenderDevice::BeginFrame(Color clear) {
    if (++frames_ % kSweepEveryFrames == 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            // A headless texture is a second copy of its image in memory, and the direct path
            // seldom needs one: one unused since the last sweep goes too, made again if needed.
            if (it->second.image.expired() || (target_ && frames_ - it->second.lastUsed >= kSweepEveryFrames)) {
                SDL_DestroyTexture(it->second.texture);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
        scaled_.DropExpired();
    }
    scaled_.NextFrame();
    drawCalls_ = 0;
    SetClip(std::nullopt);
    SDL_Color c = ToSdl(clear);
    if (direct_) {
        SDL_Rect all;
        FillPixels(DirectTarget(all), all, c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

SDL_Surface& RenderDevice::DirectTarget(SDL_Rect& area) {
    SDL_RenderFlush(renderer_);
    area = {0, 0, target_->w, target_->h};
    if (clip_ && !SDL_IntersectRect(&area, &*clip_, &area)) area = {0, 0, 0, 0};
    return *target_;
}

bool RenderDevice::PlanDirect(const Sprite& sprite, const SDL_Rect& dst, ScaledLayout layout, DirectBlend& plan) {
    plan = {};
    SDL_Rect area;
    DirectTarget(area);
    // Nothing on screen: no copy is made for it.
    if (dst.w <= 0 || dst.h <= 0 || !SDL_HasIntersection(&dst, &area)) return true;
    const SDL_Surface* image = sprite.image.get();
    if (!image || image->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(image)) return false;
    SDL_Rect bounds{0, 0, image->w, image->h};
    if (!SDL_IntersectRect(&sprite.rect, &bounds, &plan.region)) return false;
    // A region at its own size is blended straight from the image, and one of one colour is that
    // colour at any size. Neither needs a copy.
    if (dst.w == plan.region.w && dst.h == plan.region.h) {
        plan.kind = DirectBlend::Straight;
        return true;
    }
    if (const uint8_t* pixel = scaled_.UniformPixel(sprite)) {
        plan.kind = DirectBlend::Flat;
        std::copy(pixel, pixel + 4, plan.pixel);
        return true;
    }
    layout.width = dst.w;
    layout.height = dst.h;
    plan.copy = scaled_.Get(sprite, layout);
    plan.kind = DirectBlend::Copy;
    return plan.copy != nullptr;
}

void RenderDevice::BlendDirect(const Sprite& sprite, const SDL_Rect& dst, const ScaledLayout& layout, const DirectBlend& plan,
                               Color tint) {
    SDL_Rect area, covered;
    SDL_Surface& target = DirectTarget(area);
    switch (plan.kind) {
        case DirectBlend::Offscreen:
            break;
        case DirectBlend::Straight:
            BlendStraightImage(target, area, *sprite.image, plan.region, dst.x, dst.y, ToSdl(tint), layout.flipX, layout.flipY,
                               row_);
            break;
        case DirectBlend::Flat:
            if (SDL_IntersectRect(&dst, &area, &covered)) BlendPremultipliedPixels(target, covered, plan.pixel, ToSdl(tint));
            break;
        case DirectBlend::Copy:
            BlendImage(target, area, *plan.copy, dst.x, dst.y, ToSdl(tint));
            break;
    }
}

bool RenderDevice::BlendScaled(const Sprite& sprite, const SDL_Rect& dst, const ScaledLayout& layout, Color tint) {
    DirectBlend plan;
    if (!PlanDirect(sprite, dst, layout, plan)) return false;
    BlendDirect(sprite, dst, layout, plan, tint);
    return true;
}

void RenderDevice::Present() { SDL_RenderPresent(renderer_); }

SDL_Texture* RenderDevice::TextureFor(const std::shared_ptr<SDL_Surface>& image) {
    if (!image) return nullptr;
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        // Same address, same image: the cached texture. A freed image's address reused: rebuild.
        if (it->second.image.lock() == image) {
            it->second.lastUsed = frames_;
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, image.get());
    if (!tex) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[image.get()] = {image, tex, frames_};
    return tex;
}

void RenderDevice::ForgetTexture(const SDL_Surface* image) {
    scaled_.Forget(image);
    auto it = textures_.find(image);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void RenderDevice::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angleDeg, Color tint, bool flipX,
                              bool flipY) {
    if (tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_FRect at = dst;
    if (direct_ && Upright(angleDeg)) {
        ScaledLayout layout;
        layout.flipX = flipX;
        layout.flipY = flipY;
        SDL_Rect px = PixelRect(dst);
        if (BlendScaled(sprite, px, layout, tint)) {
            ++drawCalls_;
            return;
        }
        // Not copied (yet): SDL draws it on the very pixels the copy will cover.
        at = {static_cast<float>(px.x), static_cast<float>(px.y), static_cast<float>(px.w), static_cast<float>(px.h)};
    }
    SDL_Texture* tex = TextureFor(sprite.image);
    if (!tex) return;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, tex, &sprite.rect, &at, angleDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
}

void RenderDevice::DrawSpriteSliced(const Sprite& sprite, const SDL_FRect& dst, Color tint, float borderScale) {
    if (sprite.border.empty()) {
        DrawSprite(sprite, dst, 0, tint);
        return;
    }
    if (tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const SDL_Rect& r = sprite.rect;
    const SpriteBorder& b = sprite.border;
    // Destination edges keep their size unless dst is too small for both.
    float l = b.left * borderScale, rt = b.right * borderScale, t = b.top * borderScale, bt = b.bottom * borderScale;
    if (l + rt > dst.w) {
        float k = dst.w / (l + rt);
        l *= k, rt *= k;
    }
    if (t + bt > dst.h) {
        float k = dst.h / (t + bt);
        t *= k, bt *= k;
    }
    float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - rt, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bt, dst.y + dst.h};
    if (direct_) {
        DrawSlicedPieces(sprite, PixelRect(dst), l, rt, t, bt, tint);
        ++drawCalls_;
        return;
    }
    SDL_Texture* tex = TextureFor(sprite.image);
    if (!tex) return;
    // Source columns and rows: left edge, middle, right edge (top to bottom for rows).
    int sx[4] = {r.x, r.x + b.left, r.x + r.w - b.right, r.x + r.w};
    int sy[4] = {r.y, r.y + b.top, r.y + r.h - b.bottom, r.y + r.h};
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyF(renderer_, tex, &src, &d);
        }
    ++drawCalls_;
}

void RenderDevice::DrawSlicedPieces(const Sprite& sprite, const SDL_Rect& px, float l, float rt, float t, float bt,
                                    Color tint) {
    // Edges in whole pixels, from their lengths, so a panel looks the same wherever it sits.
    const int left = std::min(static_cast<int>(std::lround(l)), std::max(px.w, 0));
    const int right = std::min(static_cast<int>(std::lround(rt)), std::max(px.w - left, 0));
    const int top = std::min(static_cast<int>(std::lround(t)), std::max(px.h, 0));
    const int bottom = std::min(static_cast<int>(std::lround(bt)), std::max(px.h - top, 0));
    const int dx[4] = {px.x, px.x + left, px.x + px.w - right, px.x + px.w};
    const int dy[4] = {px.y, px.y + top, px.y + px.h - bottom, px.y + px.h};
    // Source edges wider than the region are cut to it: the pieces never reach outside the region.
    SDL_Rect region = sprite.rect;
    if (sprite.image) {
        SDL_Rect bounds{0, 0, sprite.image->w, sprite.image->h};
        if (!SDL_IntersectRect(&sprite.rect, &bounds, &region)) return;
    }
    const SpriteBorder& b = sprite.border;
    auto X = [&region](int x) { return std::clamp(x, region.x, region.x + region.w); };
    auto Y = [&region](int y) { return std::clamp(y, region.y, region.y + region.h); };
    const int sx[4] = {region.x, X(region.x + b.left), X(region.x + region.w - b.right), region.x + region.w};
    const int sy[4] = {region.y, Y(region.y + b.top), Y(region.y + region.h - b.bottom), region.y + region.h};
    // Each piece on its own: corners at their size and edges of one length are shared by every
    // panel cut from the sprite, and a flat middle is only a fill, however large the panel.
    struct Piece {
        SDL_Rect src, dst;
        DirectBlend plan;
    };
    Piece pieces[9];
    int count = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Piece& p = pieces[count];
            p.src = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            p.dst = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (p.src.w > 0 && p.src.h > 0 && p.dst.w > 0 && p.dst.h > 0) ++count;
        }
    Sprite piece;
    piece.image = sprite.image;
    // A panel blends only once all its pieces can: until then (a size mid-tween) SDL draws it
    // whole, so its pieces never mix two ways of filtering.
    const uint64_t builds = scaled_.builds();
    bool ready = true;
    for (int i = 0; i < count; ++i) {
        piece.rect = pieces[i].src;
        ready = PlanDirect(piece, pieces[i].dst, {}, pieces[i].plan) && ready;
    }
    SDL_Texture* tex = nullptr;
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        piece.rect = p.src;
        if (ready) {
            // A copy made for one piece may have pushed out another's: then each is looked up again.
            if (scaled_.builds() == builds) {
                BlendDirect(piece, p.dst, {}, p.plan, tint);
                continue;
            }
            if (BlendScaled(piece, p.dst, {}, tint)) continue;
        }
        // Not copied (yet): SDL draws the piece on the very pixels the copy will cover.
        if (!tex) {
            tex = TextureFor(sprite.image);
            if (!tex) return;
            const SDL_Color c = ToSdl(tint);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
        }
        const SDL_FRect at{static_cast<float>(p.dst.x), static_cast<float>(p.dst.y), static_cast<float>(p.dst.w),
                           static_cast<float>(p.dst.h)};
        SDL_RenderCopyF(renderer_, tex, &p.src, &at);
    }
}

void RenderDevice::DrawTriangles(const Sprite* sprite, std::span<const RenderVertex> vertices) {
    if (vertices.size() < 3) return;
    SDL_Texture* tex = sprite ? TextureFor(sprite->image) : nullptr;
    if (sprite && !tex) return;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (tex) {
        float iw = static_cast<float>(sprite->image->w), ih = static_cast<float>(sprite->image->h);
        u0 = sprite->rect.x / iw, v0 = sprite->rect.y / ih;
        du = sprite->rect.w / iw, dv = sprite->rect.h / ih;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    size_t n = vertices.size() - vertices.size() % 3;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const RenderVertex& v = vertices[i];
        scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {u0 + v.uv.x * du, v0 + v.uv.y * dv}};
    }
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(n), nullptr, 0);
    ++drawCalls_;
}

void RenderDevice::FillRect(const SDL_FRect& rect, Color color) {
    if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    SDL_Color c = ToSdl(color);
    if (direct_) {
        SDL_Rect area, px = PixelRect(rect);
        SDL_Surface& target = DirectTarget(area);
        if (SDL_IntersectRect(&px, &area, &px)) BlendPixels(target, px, c);
        ++drawCalls_;
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
    ++drawCalls_;
}

void RenderDevice::DrawLine(Vec2 a, Vec2 b, float width, Color color) {
    if (color.a <= 0) return;
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0) return;
    float half = std::max(width, 1.0f) / 2;
    Vec2 n{-d.y / len * half, d.x / len * half};
    RenderVertex q[6] = {{a + n, color, {}}, {b + n, color, {}}, {b - n, color, {}},
                         {a + n, color, {}}, {b - n, color, {}}, {a - n, color, {}}};
    DrawTriangles(nullptr, q);
}

void RenderDevice::FillCircle(Vec2 center, float radius, Color color) {
    if (color.a <= 0 || radius <= 0) return;
    int segments = std::clamp(static_cast<int>(radius * 0.75f), 12, 64);
    std::vector<RenderVertex> fan;
    fan.reserve(static_cast<size_t>(segments) * 3);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        fan.push_back({center, color, {}});
        fan.push_back({center + Vec2{std::cos(a0), std::sin(a0)} * radius, color, {}});
        fan.push_back({center + Vec2{std::cos(a1), std::sin(a1)} * radius, color, {}});
    }
    DrawTriangles(nullptr, fan);
}

void RenderDevice::SetClip(std::optional<SDL_Rect> rect) {
    // SDL treats a negative size as no clip and an empty one as clipping everything away.
    if (rect && (rect->w < 0 || rect->h < 0)) rect.reset();
    clip_ = rect;
    SDL_RenderSetClipRect(renderer_, rect ? &*rect : nullptr);
}

std::shared_ptr<SDL_Surface> RenderDevice::ReadPixels() const {
    int w = width(), h = height();
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!raw) return nullptr;
    std::shared_ptr<SDL_Surface> out(raw, SDL_FreeSurface);
    // Drawing is batched: reading back flushes it first.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, raw->pixels, raw->pitch) != 0) {
        Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    return out;
}

bool RenderDevice::SavePng(const std::string& path) const {
    auto pixels = ReadPixels();
    if (!pixels) return false;
    // The frame is opaque: a clear never leaves holes, whatever blending did to alpha.
    SDL_SetSurfaceBlendMode(pixels.get(), SDL_BLENDMODE_NONE);
    SDL_LockSurface(pixels.get());
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = static_cast<uint8_t*>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) row[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(pixels.get());
    if (IMG_SavePNG(pixels.get(), path.c_str()) != 0) {
        Log::Error("cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
