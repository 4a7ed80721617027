#pragma once
// The pieces a sweeping booster (anvil, boxing glove) meets along one column or row: each once,
// under its anchor coordinate along the sweep, so a piece larger than a cell is hit once, when the
// booster reaches its anchor.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace Quorvel {

class Item;
class ItemGrid;

class BoosterPath {
public:
    // Column x from row 0 to the top (keys: anchor rows), or row y from column 0 to the last
    // (keys: anchor columns).
    static BoosterPath Column(ItemGrid& grid, int x);
    static BoosterPath Row(ItemGrid& grid, int y);

    bool AnyLocked() const;
    // One lock and one keep-alive on every piece, and their release.
    void Hold();
    void Release();
    // Takes the pieces keyed from lo to hi (inclusive) out of the table and explodes them.
    void HitKeys(int lo, int hi);

private:
    void Take(Item* piece, int key);
    std::vector<std::pair<engine::Ref<Item>, int>> items_;  // the path set
    std::map<int, engine::Ref<Item>> table_;                // not yet hit
};

}  // namespace Quorvel
