/*
 * Connects the board's goal callbacks to a set of icons, one per item type. Bind comes first,
 * because it stores the board that each new icon receives. AddGoal then creates or enlarges icons,
 * and collected pieces either count directly or send a copy from the piece to the icon, which runs
 * the flight and removes the copy.
 */
#include "game/match/display/GoalItemContainer.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace {

// Vectors of `from`'s local space in `to`'s local space; a missing object stands for the world.
engine::Vec3 ConvertVector(engine::Vec3 v, engine::GameObject* from, engine::GameObject* to) {
    const engine::Vec3 world = from ? from->transform().TransformVector(v) : v;
    return to ? to->transform().InverseTransformVector(world) : world;
}

}  // namespace

void GoalItemContainer::Bind(ItemGrid& board) {
    grid = engine::Ref<ItemGrid>(&board);
    // The callbacks hold a Ref, so they do nothing once this panel is gone.
    engine::Ref<GoalItemContainer> self(this);
    board.goalItemContainer.AddGoal = [self](ItemType type, int count) {
        if (self) self->AddGoal(type, count);
    };
    board.goalItemContainer.AddReachedGoal = [self](ItemType type, Item& piece) {
        if (self) self->AddReachedGoal(type, piece);
    };
    board.goalItemContainer.SetReachedGoal = [self](ItemType type, int reached) {
        if (self) self->SetReachedGoal(type, reached);
    };
}

GoalItem* GoalItemContainer::GoalItemOf(ItemType type) const {
    auto it = goalItems.find(type);
    // Null also covers an entry whose icon no longer exists; AddGoal then builds a new one in its
    // place.
    return it == goalItems.end() ? nullptr : it->second.get();
}

void GoalItemContainer::AddGoal(ItemType itemType, int count) {
    if (GoalItem* icon = GoalItemOf(itemType)) {
        // Further pieces add up: 10 and then 5 more show as 15.
        if (count != 0) icon->goalCount(icon->goalCount() + count);
        return;
    }
    engine::GameObject* made = world().templates().Instantiate(goalItemPrefab, itemContainer.get());
    GoalItem* icon = made ? made->GetComponent<GoalItem>() : nullptr;
    if (!icon) {
        if (made) made->Destroy();
        return;
    }
    // The board must be set before the type, whose redraw looks up the block icon in it.
    icon->grid = grid;
    icon->goalType(itemType);
    icon->goalCount(count);
    goalItems[itemType] = engine::Ref<GoalItem>(icon);
}

void GoalItemContainer::SetReachedGoal(ItemType itemType, int /*count*/) {
    if (GoalItem* icon = GoalItemOf(itemType)) icon->AddReachedGoal();
}

void GoalItemContainer::AddReachedGoal(ItemType type, Item& item) {
    GoalItem* icon = GoalItemOf(type);
    // Checked before a copy is made, since AddReachedGoalWithItem returns on a met goal without
    // destroying the copy.
    if (!icon || icon->reachedCount() >= icon->goalCount()) return;

    engine::GameObject* container = itemContainer.get();
    // The copy hangs beside the icon container, not in it, so it takes no place among the icons.
    engine::GameObject* flyParent = container ? container->parent() : nullptr;
    engine::GameObject* made = world().templates().Instantiate(goalItemPrefab, flyParent);
    GoalItem* copy = made ? made->GetComponent<GoalItem>() : nullptr;
    if (!copy) {
        // Without a copy the piece still counts, as if it had been collected directly.
        if (made) made->Destroy();
        icon->AddReachedGoal();
        return;
    }
    copy->grid = grid;
    copy->goalType(type);

    engine::Vec3 from = item.transform().position();
    // The big bear's copy leaves from its sprite, not from the piece's own position.
    if (item.itemType == ItemType::PickableOnGround_BigBear)
        if (auto* sprite = item.gameObject().GetComponentInChildren<engine::SpriteRenderer>()) from = sprite->transform().position();
    copy->transform().setPosition(from);

    // Carries the piece's scale over to the copy's parent. A width of 2 and a ratio of 1.5 triple
    // it; the flight then brings it to 1.
    const engine::Vec3 scale = ConvertVector(item.transform().localScale(), item.gameObject().parent(), flyParent) *
                               goalItemScaleRatio * static_cast<float>(item.width);
    copy->transform().setLocalScale(scale);

    const bool onGround =
        item.itemType == ItemType::PickableOnGround_Bear || item.itemType == ItemType::PickableOnGround_BigBear;
    icon->AddReachedGoalWithItem(*copy, onGround);
}

void GoalItemContainer::Clear() {
    // Copies in flight are not in the map; they remove themselves when they find their icon gone.
    for (auto& [type, icon] : goalItems)
        if (GoalItem* i = icon.get()) i->gameObject().Destroy();
    goalItems.clear();
}

}  // namespace Quorvel
