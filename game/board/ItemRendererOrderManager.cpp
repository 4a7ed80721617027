/*
 * Computes one drawing order from a piece's world row and writes it to the piece's sprites, and
 * spreads an opacity over the same renderers.
 */
#include "game/board/ItemRendererOrderManager.h"

#include <cmath>

#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

int ItemRendererOrderManager::SortingOrder() const {
    const Item* piece = item.get();
    const ItemGrid* board = piece ? piece->grid.get() : nullptr;
    const int start = board ? board->gameConfig.items_zOrder_start : 10;
    const float row = piece ? piece->transform().position().y : 0.0f;
    // The fraction of the row is dropped: start 10, y 3.7 and extraValue 2 give 10 + 18 + 2 = 30.
    return start + 6 * static_cast<int>(std::trunc(row)) + extraValue;
}

void ItemRendererOrderManager::RefreshZOrder() {
    if (renderers.empty()) return;
    const Item* piece = item.get();
    // Off a board the sprites keep their last order.
    if (!piece || !piece->grid) return;
    const int order = SortingOrder();
    for (const auto& r : renderers)
        if (engine::SpriteRenderer* sr = r.get()) sr->sortingOrder = order;
}

void ItemRendererOrderManager::setOpacity(float value) {
    if (value == opacity_) return;
    opacity_ = value;
    for (const auto& r : renderers)
        if (engine::SpriteRenderer* sr = r.get()) sr->color = sr->color.WithAlpha(value);
}

}  // namespace Quorvel
