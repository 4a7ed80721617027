#include "game/board/Border.h"

#include <cmath>

namespace Quorvel {

void Border::Start() {
    engine::SpriteRenderer* r = fillRenderer.get();
    if (!r) return;
    // k tiles half a cell apart span (k + 1) / 2 cells; drawn at scale k, the tile must be
    // (k + 1) / (2k) wide.
    const float k = std::abs(transform().localScale().x);
    if (k > 1) r->size = engine::Vec2{(k + 1) / (2 * k), 1};
}

}  // namespace Quorvel
