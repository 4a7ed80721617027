#include "game/match/display/BoardTopClip.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/board/ItemRendererOrderManager.h"

namespace Quorvel {

namespace {

// Far past any view, so only the top edge cuts.
constexpr float kFar = 1e5f;

}  // namespace

void BoardTopClip::LateUpdate() {
    ItemGrid* grid = itemGrid.get();
    if (!grid) return;
    const float topEdge =
        grid->transform().TransformPoint({0, static_cast<float>(grid->gridHeight) - 0.5f, 0}).y;
    for (const engine::Ref<Item>& ref : grid->gridItems)
        if (Item* item = ref.get()) Clip(*item, item->isMoving, topEdge);
}

void BoardTopClip::Clip(Item& item, bool clipped, float topEdge) {
    // The looks sit on the piece's content, one order manager per layer.
    for (ItemRendererOrderManager* order : item.gameObject().GetComponentsInChildren<ItemRendererOrderManager>(true))
        for (const engine::Ref<engine::SpriteRenderer>& ref : order->renderers) {
            engine::SpriteRenderer* r = ref.get();
            if (!r) continue;
            if (clipped) r->clipRect = engine::Rect{-kFar, -kFar, 2 * kFar, topEdge + kFar};
            else r->clipRect.reset();
        }
}

}  // namespace Quorvel
