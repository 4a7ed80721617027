#pragma once
// What the three special pieces (rockets, bombs, disco balls) share: the tap rule that merges a
// chain of touching specials into a combo or sets the piece off alone, and the glow that shows
// which specials would merge.
#include <vector>

#include "engine/core/Ref.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_Special : public Item {
public:
    int64_t updatedFrame = 0;                    // frame of the last glow check
    engine::Ref<engine::GameObject> glowObject;  // optional: shown while the piece would merge
    engine::Ref<engine::GameObject> shadow;      // optional: shown whenever the glow is not
    // False on rockets and bombs that a disco-ball combo places: they never glow.
    bool canGlowActive = true;

    void Init() override;
    void OnUpdate() override;
    void OnMoveStarted() override;
    bool OnClick() override;

    // Appends the special group of this piece, split by kind, each list in joining order: a
    // depth-first search over touching cells (up, down, left, right) through unlocked specials.
    // The piece itself always belongs, first in its own list.
    void GetNoneBlockItemsAround(std::vector<Item*>& rockets, std::vector<Item*>& bombs,
                                 std::vector<Item*>& discoBalls);

    // Ignored while the piece is locked.
    void SetGlowOnStatus(bool on);
    bool IsGlowShown() const;

private:
    // The combo such a group makes; None when the piece stands alone.
    static ItemType ComboFor(int rockets, int bombs, const std::vector<Item*>& discoBalls);
    void GetNoneBlockItemsAroundRecursive(Item* item, std::vector<Item*>& items);
    void ApplyGlow(bool on);
};

}  // namespace Quorvel
