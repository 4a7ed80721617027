#pragma once
// One piece of the board's outline or of the fill under its cells. Outline pieces are half a
// cell long and sit on the cell edges; a fill tile is a cell wide and tall, and a merged strip of
// fill tiles (scaled along x to the number of tiles it replaces, half a cell apart) is drawn just
// as wide as the run of cells it covers.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class Border : public engine::Component {
public:
    BorderType itemType = BorderType::None;
    bool SnapToGrid = true;
    // The fill tile's renderer, sized to its strip when it starts.
    engine::Ref<engine::SpriteRenderer> fillRenderer;

    void Start() override;
};

}  // namespace Quorvel
