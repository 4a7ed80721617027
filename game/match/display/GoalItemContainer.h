#pragma once
// The goal panel of the match: one icon per goal type, filled by the board as the level loads and
// told of every collected goal piece. Binding it to a board installs it as the board's goal panel.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/ItemType.h"
#include "game/match/display/GoalItem.h"

namespace Quorvel {

class Item;
class ItemGrid;

class GoalItemContainer : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::GameObject> itemContainer;  // parent of the icons, laid out by the scene
    std::string goalItemPrefab;                     // template of an icon
    engine::Ref<ItemGrid> grid;
    float goalItemScaleRatio = 1;  // size of a flying copy relative to the piece it leaves from

    std::map<ItemType, engine::Ref<GoalItem>> goalItems;

    // Makes this the board's goal panel (and the board the one handed to every icon).
    void Bind(ItemGrid& board);

    // A new goal, or more of one the panel already shows.
    void AddGoal(ItemType itemType, int count);
    // One more piece of the goal counted at once; the board's running total is not needed.
    void SetReachedGoal(ItemType itemType, int count);
    // One more piece counted with a copy of the goal picture flying from the piece to the panel.
    void AddReachedGoal(ItemType type, Item& item);
    void Clear();

    GoalItem* GoalItemOf(ItemType type) const;
};

}  // namespace Quorvel
