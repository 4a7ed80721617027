/*
 * Supplies the board with pieces, borders and effects, from templates or from a pool of used
 * pieces. A piece given to CacheItem first waits in itemsReadyToCache; MoveToCacheLater then moves
 * it to itemsCache, from which CreateItem takes the oldest before it instantiates anything new.
 * Both pools hold Refs, so a piece destroyed while pooled is skipped instead of being handed out.
 */
#include "game/board/ItemFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/board/Item.h"
#include "game/shell/ObjectsPool.h"

namespace Quorvel {

namespace {

bool Holds(const std::vector<engine::Ref<Item>>& list, const Item* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<Item>& r) { return r.get() == item; });
}

// Searches the lists of every type, because a piece's itemType can be changed after it was listed.
// Dead refs are swept out on the way.
void Drop(std::map<ItemType, std::vector<engine::Ref<Item>>>& lists, const Item* item) {
    for (auto& [type, list] : lists)
        std::erase_if(list, [item](const engine::Ref<Item>& r) { return r.get() == item || !r; });
}

}  // namespace

void ItemFactory::Awake() {
    // Must come before the preloading, which would otherwise be thrown away again.
    ObjectsPool::Clear();
    for (const std::string* half : {&LeftRocketPrefab, &RightRocketPrefab, &UpRocketPrefab, &DownRocketPrefab})
        if (!half->empty() && world().templates().Has(*half)) ObjectsPool::PreLoadInstances(*half, 1, &gameObject());
}

const ItemPrefab* ItemFactory::GetItemPrefab(ItemType itemType) const {
    auto it = itemPrefabs.find(itemType);
    return it == itemPrefabs.end() ? nullptr : &it->second;
}

Item* ItemFactory::CreateItem(ItemType type, engine::GameObject* parent) {
    auto cached = itemsCache.find(type);
    if (cached != itemsCache.end()) {
        auto& list = cached->second;
        while (!list.empty()) {
            engine::Ref<Item> ref = list.front();
            list.erase(list.begin());
            Item* item = ref.get();
            // Dead entries are dropped and the search goes on. A reused piece comes back with its
            // old state; ItemGrid::CreateItem sets its type and grid and runs Init.
            if (!item || item->IsGone()) continue;
            item->gameObject().SetParent(parent, false);
            return item;
        }
    } else {
        itemsCache[type];
    }
    const ItemPrefab* prefab = GetItemPrefab(type);
    if (!prefab) return nullptr;
    engine::GameObject* made = world().templates().Instantiate(prefab->templateName, parent);
    if (!made) return nullptr;
    if (Item* item = made->GetComponent<Item>()) return item;
    engine::Log::Error("ItemFactory: template \"" + prefab->templateName + "\" makes no piece");
    // The object already hangs under the parent, so it is destroyed rather than left on the board
    // without a piece.
    made->Destroy();
    return nullptr;
}

engine::GameObject* ItemFactory::CreateBorder(int type, engine::GameObject* parent) {
    if (type < 0 || type >= static_cast<int>(bordersPrefab.size())) return nullptr;
    const std::string& name = bordersPrefab[static_cast<size_t>(type)];
    if (name.empty() || !world().templates().Has(name)) return nullptr;
    return world().templates().Instantiate(name, parent);
}

engine::GameObject* ItemFactory::CreateEffect(const std::string& templateName, engine::GameObject* parent) {
    if (templateName.empty() || !world().templates().Has(templateName)) {
        engine::Log::Error("ItemFactory: no effect template \"" + templateName + "\"");
        return nullptr;
    }
    return world().templates().Instantiate(templateName, parent);
}

engine::GameObject* ItemFactory::CreateLeftRocketPrefab(engine::GameObject* parent) {
    return ObjectsPool::GetInstance(LeftRocketPrefab, parent);
}
engine::GameObject* ItemFactory::CreateRightRocketPrefab(engine::GameObject* parent) {
    return ObjectsPool::GetInstance(RightRocketPrefab, parent);
}
engine::GameObject* ItemFactory::CreateUpRocketPrefab(engine::GameObject* parent) {
    return ObjectsPool::GetInstance(UpRocketPrefab, parent);
}
engine::GameObject* ItemFactory::CreateDownRocketPrefab(engine::GameObject* parent) {
    return ObjectsPool::GetInstance(DownRocketPrefab, parent);
}

bool ItemFactory::IsCached(const Item* item) const {
    for (const auto* lists : {&itemsCache, &itemsReadyToCache})
        for (const auto& [type, list] : *lists)
            if (Holds(list, item)) return true;
    return false;
}

void ItemFactory::CacheItem(Item* item) {
    // The IsCached test keeps a piece from being listed twice, which would let CreateItem hand the
    // same object out as two pieces.
    if (!item || item->IsGone() || IsCached(item)) return;
    itemsReadyToCache[item->itemType].emplace_back(item);
    StartRoutine(MoveToCacheLater(engine::Ref<Item>(item), item->itemType));
}

// The arguments are taken by value because the coroutine outlives the call. The type is fixed at
// the start, so the entry is found again even if the piece's itemType changes during the wait.
engine::Routine ItemFactory::MoveToCacheLater(engine::Ref<Item> item, ItemType type) {
    co_await engine::WaitSeconds{kCacheDelaySeconds};
    auto& waiting = itemsReadyToCache[type];
    auto it = std::find(waiting.begin(), waiting.end(), item);
    // RemoveCacheItem took the piece out during the wait, so it must not enter the pool.
    if (it == waiting.end()) co_return;
    waiting.erase(it);
    if (item.IsAlive()) itemsCache[type].push_back(item);
}

void ItemFactory::RemoveCacheItem(Item* item) {
    Drop(itemsCache, item);
    Drop(itemsReadyToCache, item);
}

}  // namespace Quorvel
