#pragma once
// What every generated piece picture shares: colours given as bytes, lightened towards white or
// darkened towards black, the common inks, and the size of one board cell in pixels (its pixels
// per unit).
#include "engine/core/Math.h"
#include "engine/render/GeneratedArt.h"

namespace Quorvel::PieceArt {

inline constexpr int kPx = engine::GeneratedArt::kBlockPixels;  // one cell
inline constexpr float kPpu = static_cast<float>(kPx);

inline engine::Color Rgb(int r, int g, int b, float a = 1) { return engine::Color::RGBA8(r, g, b).WithAlpha(a); }
inline engine::Color Lighten(engine::Color c, float t) { return engine::Lerp(c, engine::Color{1, 1, 1, c.a}, t); }
inline engine::Color Darken(engine::Color c, float t) { return engine::Lerp(c, engine::Color{0, 0, 0, c.a}, t); }

// The outline ink, the drop shadow and plain white every piece picture draws with.
inline const engine::Color kInk = Rgb(22, 20, 34);
inline const engine::Color kShadow = Rgb(0, 0, 0, 0.35f);
inline const engine::Color kWhite{1, 1, 1, 1};

}  // namespace Quorvel::PieceArt
