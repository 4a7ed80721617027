/*
 * Finds the specials connected to a piece and turns that group into either a combo or a glow. A
 * tap searches the group, sorts it by kind, and merges it if the counts make a combo; otherwise
 * the piece explodes alone. The update runs the same search once per frame and piece, so the glow
 * announces what a tap would do. The search reads the board afresh each time and keeps nothing
 * between calls.
 */
#include "game/board/pieces/Item_Special.h"

#include "engine/core/World.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void Item_Special::Init() {
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(true);
    Item::Init();
    canGlowActive = true;
    ApplyGlow(false);
}

void Item_Special::GetNoneBlockItemsAround(std::vector<Item*>& rockets, std::vector<Item*>& bombs,
                                           std::vector<Item*>& discoBalls) {
    // The piece is put in before the search starts, so it belongs to the group even when locked
    // and is not added again by a neighbour.
    std::vector<Item*> group{this};
    GetNoneBlockItemsAroundRecursive(this, group);
    for (Item* m : group) {
        if (m->isRocket()) rockets.push_back(m);
        else if (m->isBomb()) bombs.push_back(m);
        else if (m->isDiscoBall()) discoBalls.push_back(m);
    }
}

void Item_Special::GetNoneBlockItemsAroundRecursive(Item* item, std::vector<Item*>& items) {
    ItemGrid* g = board();
    if (!g) return;
    const int nx[4] = {item->x, item->x, item->x - 1, item->x + 1};
    const int ny[4] = {item->y + 1, item->y - 1, item->y, item->y};
    for (int i = 0; i < 4; ++i) {
        // The list is both result and visited set: a piece already in it is skipped, which is what
        // ends the recursion. Positions without a cell count as empty.
        const CellInfo* cell = g->GetCell(nx[i], ny[i]);
        Item* n = cell ? cell->content() : nullptr;
        // A locked special is no member and does not connect the specials behind it.
        if (!n || !IsSpecialType(n->itemType) || n->isLocked() || Contains(items, n)) continue;
        items.push_back(n);
        GetNoneBlockItemsAroundRecursive(n, items);
    }
}

// Disco balls are judged first, then bombs, then rockets. With one disco ball, one bomb and two
// rockets the bomb decides, and the rockets do not change the result. The combo keeps the ball's
// colour by its offset: the third ball colour has offset 2 and gives the third type of the combo
// family.
ItemType Item_Special::ComboFor(int rockets, int bombs, const std::vector<Item*>& discoBalls) {
    const int discos = static_cast<int>(discoBalls.size());
    if (discos >= 2) return ItemType::DoubleDiscoBall;
    if (discos == 1) {
        const int colour = ToInt(discoBalls.front()->itemType) - ToInt(ItemType::DiscoBall_Blue);
        if (bombs >= 1) return ToItemType(ToInt(ItemType::BombDiscoBall_Blue) + colour);
        if (rockets >= 1) return ToItemType(ToInt(ItemType::RocketDiscoBall_Blue) + colour);
        return ItemType::None;
    }
    // Bombs outrank rockets: every rocket of the chain is swallowed by a double bomb.
    if (bombs >= 2) return ItemType::DoubleBomb;
    if (bombs == 1 && rockets >= 1) return ItemType::RocketBomb;
    if (rockets >= 2) return ItemType::DoubleRocket;
    return ItemType::None;
}

bool Item_Special::OnClick() {
    if (isLocked() || IsGone()) return false;
    std::vector<Item*> rockets, bombs, discoBalls;
    GetNoneBlockItemsAround(rockets, bombs, discoBalls);
    const ItemType combo = ComboFor(static_cast<int>(rockets.size()), static_cast<int>(bombs.size()), discoBalls);
    if (combo != ItemType::None) {
        std::vector<Item*> set = discoBalls;
        set.insert(set.end(), rockets.begin(), rockets.end());
        set.insert(set.end(), bombs.begin(), bombs.end());
        MergeItemsInto(combo, set);
        return true;
    }
    if (isExploded) return false;
    Explode();
    return true;
}

void Item_Special::OnUpdate() {
    if (!glowObject || IsGone()) return;
    const int64_t frame = world().time().frameCount();
    if (updatedFrame == frame) return;
    updatedFrame = frame;
    std::vector<Item*> rockets, bombs, discoBalls;
    GetNoneBlockItemsAround(rockets, bombs, discoBalls);
    // The count includes the piece itself, so more than one means a connected partner. Any two
    // specials make some combo, so ComboFor need not be asked.
    SetGlowOnStatus(rockets.size() + bombs.size() + discoBalls.size() > 1);
}

void Item_Special::OnMoveStarted() {
    // A moving piece is locked, which SetGlowOnStatus would ignore; the glow goes off anyway.
    ApplyGlow(false);
}

void Item_Special::SetGlowOnStatus(bool on) {
    if (isLocked()) return;
    ApplyGlow(on);
}

void Item_Special::ApplyGlow(bool on) {
    // Glow and shadow are always set to opposite states. A piece that may not glow therefore keeps
    // its shadow even when asked to glow.
    const bool glowing = on && canGlowActive;
    if (engine::GameObject* g = glowObject.get()) g->SetActive(glowing);
    if (engine::GameObject* s = shadow.get()) s->SetActive(!glowing);
}

bool Item_Special::IsGlowShown() const {
    const engine::GameObject* g = glowObject.get();
    return g && g->activeSelf();
}

}  // namespace Quorvel
