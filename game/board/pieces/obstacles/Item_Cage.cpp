/*
 * Swaps a broken cage for the piece it held. The cage's own type decides the content through
 * GetContentType: Init uses it to show the matching look, and OnExplode uses it again to create
 * the piece, so the look and the released piece agree. Awake turns the authored list into the map
 * that Init reads.
 */
#include "game/board/pieces/obstacles/Item_Cage.h"

#include "engine/platform/Log.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

// Two runs map by offset: 103-106 to 35-38 and 111-116 to 42-47, so 104 gives 104 - 103 + 35 = 36.
// The purple balloon's cage is 1057, not 107, so 107 gives None.
ItemType Item_Cage::GetContentType(ItemType cage) {
    const int t = ToInt(cage);
    if (t == 100) return ItemType::Pickable_Balloon;
    if (t == 101) return ItemType::PickableOnGround_Bear;
    if (t == 102) return ItemType::Pickable_Box;
    if (t >= 103 && t <= 106) return ToItemType(t - 103 + 35);
    if (t == 1057) return ItemType::Pickable_PurpleBalloon;
    if (t == 108) return ItemType::Pickable_OrangeBalloon;
    if (t == 109) return ItemType::Pickable_Lamp;
    if (t == 110) return ItemType::Pickable_Jelly;
    if (t >= 111 && t <= 116) return ToItemType(t - 111 + 42);
    switch (t) {
        case 117: return ItemType::BowlingItem;
        case 118: return ItemType::Pickable_3StepBox;
        case 119: return ItemType::Pickable_Egg;
        case 120: return ItemType::Pickable_Lock;
        case 121: return ItemType::Pickable_Cherry;
        case 122: return ItemType::IronBox;
        case 123: return ItemType::HoneyJar;
        case 124: return ItemType::Pickable_GemBox;
        case 125: return ItemType::Pickable_2StepBox;
        case 126: return ItemType::BowlingBall;
        default: return ItemType::None;
    }
}

void Item_Cage::Awake() {
    Item_SimplePickable::Awake();
    // If a type is listed twice, the last look wins.
    for (const Content& c : contents) items[c.type] = c.item;
}

void Item_Cage::Init() {
    const ItemType content = GetContentType(itemType);
    for (auto& [type, look] : items)
        if (engine::GameObject* g = look.get()) g->SetActive(type == content);
    Item_SimplePickable::Init();
}

void Item_Cage::OnExplode() {
    if (isSuspended || IsGone()) return;
    // Board and cell are read up front, since the calls below take the cage apart and its position
    // may not survive them.
    ItemGrid* g = board();
    const int cx = x, cy = y;
    Item::OnExplode();
    OnExploded();
    // Whatever still holds the broken cage, its cell now belongs to the content.
    ClearManagedCells();
    const ItemType content = GetContentType(itemType);
    if (g && content == ItemType::BowlingItem) {
        // A bowling item is a goal of its own, with no piece: breaking its cage collects it.
        engine::Log::Info("Cage_BowlingItem releases a bowling item straight to its goal");
        g->AddRechedGoal(ItemType::BowlingItem);
    } else if (g && content != ItemType::None) {
        g->CreateItem(content, static_cast<float>(cx), static_cast<float>(cy), true);
    }
    BoardSound::Play("cage");
}

}  // namespace Quorvel
