#pragma once
// The cages (types 100-106, 108-126 and 1057): a piece behind bars. The first pick or hit breaks
// the cage and leaves its content, a new piece of the content type, in its cell; the content is
// not hit by what broke the cage.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_Cage : public Item_SimplePickable {
public:
    struct Content {
        ItemType type = ItemType::None;
        engine::Ref<engine::GameObject> item;  // the look of that content behind the bars
    };

    std::vector<Content> contents;  // template: one look per content type
    std::map<ItemType, engine::Ref<engine::GameObject>> items;

    // What a cage type holds; None for a type that is no cage.
    static ItemType GetContentType(ItemType cage);

    void Awake() override;
    // Shows the look of this cage's content only.
    void Init() override;
    void OnExplode() override;
};

}  // namespace Quorvel
