#pragma once
// Keeps the drawing order of a piece's sprites in step with its row: higher rows draw over lower
// ones, 6 orders apart, which leaves room for layers inside a piece and for the lift an effect
// gives (extraValue).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvel {

class Item;

class ItemRendererOrderManager : public engine::Component {
public:
    engine::Ref<Item> item;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    int extraValue = 0;

    float opacity() const { return opacity_; }
    // Writes the alpha of every renderer's colour.
    void setOpacity(float value);

    // items_zOrder_start + 6 x (the piece root's world row) + extraValue.
    int SortingOrder() const;
    void RefreshZOrder();
    void Update() override { RefreshZOrder(); }

private:
    float opacity_ = 1;
};

}  // namespace Quorvel
