#pragma once
// The level editor's palette of piece types. It offers the empty cell, the hole, the random block
// and every type of a fixed list that the factory has a template for, in that order, with the
// empty cell selected. Exactly one entry is selected at a time. In the game it only displays: no
// operation reads its selection.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/ItemType.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace Quorvel {

class EditorItemBarItem;
class GameMatch;
class ItemFactory;

class EditorItemBar : public engine::Component {
public:
    // The palette's types in order; those without a template are left out, except the first three.
    static const std::vector<ItemType>& PaletteTypes();

    engine::Ref<GameMatch> gameMatch;
    engine::Ref<ItemFactory> itemFactory;
    engine::Ref<engine::GameObject> itemContainer;  // its height follows its content
    std::string itemPrefab;                         // the entry template
    const engine::Sprite* filledBlockSprite = nullptr;
    const engine::Sprite* randomBlockSprite = nullptr;
    std::vector<engine::Ref<EditorItemBarItem>> _items;

    void SelectItem(EditorItemBarItem& entry);
    ItemType GetSelectedItemType() const;

    void Start() override;
    void Update() override;

private:
    EditorItemBarItem* MakeEntry(ItemType type);
};

}  // namespace Quorvel
