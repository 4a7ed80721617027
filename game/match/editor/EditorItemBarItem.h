#pragma once
// One entry of the level editor's palette: the picture of a piece type (and, for a cage, the
// picture of what it holds) with a mark shown while the entry is selected.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/ItemType.h"

namespace engine {
class GameObject;
class Image;
class World;
struct Sprite;
}  // namespace engine

namespace Quorvel {

class ItemFactory;

class EditorItemBarItem : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> image_inside;  // hidden unless the entry is a cage
    engine::Ref<engine::GameObject> selection;
    ItemType Type = ItemType::None;

    bool Selected() const { return _selected; }
    void Selected(bool value);
    // The entry's button: the palette above it selects this entry.
    void OnClick();
    // Takes the pictures from the type's template: the first sprite it draws, and for a cage the
    // first sprite of its content's template in `factory`.
    void createImage(ItemType type, const std::string& templateName, const ItemFactory* factory);

    // The first picture a template draws, in hierarchy order; null when it draws none. The
    // template is built asleep, read and thrown away.
    static const engine::Sprite* FirstSpriteOf(const std::string& templateName, engine::World& world);

private:
    bool _selected = false;
};

}  // namespace Quorvel
