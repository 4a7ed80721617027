#pragma once
// A crate with several layers (the 3-step and 2-step crates): each hit takes one layer off and
// shows the next; the last layer goes with the piece. The template decides how many layers (one
// background sprite each), the explosion effect and the sound of each hit.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_MultiStepPickable : public Item_SimplePickable {
public:
    engine::Ref<engine::SpriteRenderer> BGRenderer;
    std::vector<const engine::Sprite*> BGSteps;  // one per layer, outermost first
    std::vector<std::string> StepsSound;          // per hit, empty entries play nothing
    std::vector<std::string> ExplodesPrefab;      // per hit
    int Step = 0;                                 // layers already taken off

    void Init() override;
    void OnExplode() override;
    void OnExploded() override;
};

}  // namespace Quorvel
