#pragma once
// Holds the template of every piece type, border and booster effect, and a reuse pool of pieces
// that have left the board. A suspended piece waits 2 s of game time before it can be handed out
// again, so effects still finishing with it never see it reappear as a new piece.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/board/ItemSettings.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class Item;

class ItemFactory : public engine::Component {
public:
    static constexpr double kCacheDelaySeconds = 2;

    // Border template names by BorderType number; an empty name is no template.
    std::vector<std::string> bordersPrefab;
    std::map<ItemType, ItemPrefab> itemPrefabs;
    std::string hammer_Prefab, anvil_Prefab, boxingGlove_Prefab, dice_Prefab;
    std::string LeftRocketPrefab, RightRocketPrefab, UpRocketPrefab, DownRocketPrefab;
    std::map<ItemType, std::vector<engine::Ref<Item>>> itemsCache;
    std::map<ItemType, std::vector<engine::Ref<Item>>> itemsReadyToCache;

    // Clears the object pool and preloads one copy of each rocket half.
    void Awake() override;

    const ItemPrefab* GetItemPrefab(ItemType itemType) const;
    // A reused piece of the type when one is ready, else a new copy of its template; null for a
    // type without a template.
    Item* CreateItem(ItemType type, engine::GameObject* parent);
    engine::GameObject* CreateBorder(int type, engine::GameObject* parent);
    engine::GameObject* CreateHammer(engine::GameObject* parent) { return CreateEffect(hammer_Prefab, parent); }
    engine::GameObject* CreateAnvil(engine::GameObject* parent) { return CreateEffect(anvil_Prefab, parent); }
    engine::GameObject* CreateBoxingGlove(engine::GameObject* parent) { return CreateEffect(boxingGlove_Prefab, parent); }
    engine::GameObject* CreateDice(engine::GameObject* parent) { return CreateEffect(dice_Prefab, parent); }
    engine::GameObject* CreateLeftRocketPrefab(engine::GameObject* parent);
    engine::GameObject* CreateRightRocketPrefab(engine::GameObject* parent);
    engine::GameObject* CreateUpRocketPrefab(engine::GameObject* parent);
    engine::GameObject* CreateDownRocketPrefab(engine::GameObject* parent);

    // Refuses a destroyed piece and one already in a pool list.
    void CacheItem(Item* item);
    void RemoveCacheItem(Item* item);
    bool IsCached(const Item* item) const;

private:
    engine::GameObject* CreateEffect(const std::string& templateName, engine::GameObject* parent);
    engine::Routine MoveToCacheLater(engine::Ref<Item> item, ItemType type);
};

}  // namespace Quorvel
