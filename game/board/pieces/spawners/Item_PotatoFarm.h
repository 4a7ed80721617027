#pragma once
// The potato farm (82) gives up one of its potatoes (60) for every touching blasted block and
// every explosion while the potato goal still needs more than are on their way; each potato
// appears two cells above the spot it grew on and collects itself. The farm goes when its last
// potato is out, or with the next hit once the potato goal is complete.
#include <vector>

#include "engine/core/Ref.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_PotatoFarm : public Item_SimplePickable {
public:
    std::vector<engine::Ref<engine::GameObject>> Carrots;  // the potatoes still on the farm
    // Potatoes on their way, shared by every farm (apart from the hats' carrots); reset whenever
    // a farm is initialised.
    static inline int pendingCarrotCount = 0;

    void Init() override;
    // Every pick ends here too (a pick is a hit).
    void Explode() override;
    bool HasPendingToEndGame() const override { return pendingCarrotCount > 0; }

private:
    std::vector<engine::Ref<engine::GameObject>> grown_;  // every potato the template grew
};

}  // namespace Quorvel
