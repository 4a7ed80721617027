#pragma once
// The lamp (type 52): the first hit lights it, the second takes it off the board.
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_Lamp : public Item_SimplePickable {
public:
    engine::Ref<engine::GameObject> OnRenderer;  // the lit bulb
    bool isChanged = false;

    void Init() override;
    void OnExplode() override;
    void OnExploded() override;
};

}  // namespace Quorvel
