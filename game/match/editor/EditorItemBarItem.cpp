/*
 * Gives a palette entry its pictures by building a type's template asleep and reading the first
 * sprite in it, and passes a click up the hierarchy to the nearest palette. A click never changes
 * the entry's own state here; that is left to the palette's SelectItem.
 */
#include "game/match/editor/EditorItemBarItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/board/ItemFactory.h"
#include "game/board/pieces/obstacles/Item_Cage.h"
#include "game/match/editor/EditorItemBar.h"

namespace Quorvel {

void EditorItemBarItem::Selected(bool value) {
    // Only a change touches the mark, so the template must build the mark hidden to match
    // `_selected`, which starts false.
    if (value == _selected) return;
    _selected = value;
    if (engine::GameObject* mark = selection.get()) mark->SetActive(value);
}

void EditorItemBarItem::OnClick() {
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* bar = t->gameObject().GetComponent<EditorItemBar>()) {
            bar->SelectItem(*this);
            return;
        }
}

const engine::Sprite* EditorItemBarItem::FirstSpriteOf(const std::string& templateName, engine::World& world) {
    // Under a sleeping holder the copy never wakes: no piece starts, nothing joins a board.
    engine::GameObject& holder = world.CreateObject("EditorTemplateProbe");
    // Must come before Instantiate, or the copy would be built under an active parent.
    holder.SetActive(false);
    const engine::Sprite* found = nullptr;
    if (engine::GameObject* copy = world.templates().Instantiate(templateName, &holder))
        for (engine::SpriteRenderer* r : copy->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->sprite) {
                found = r->sprite;
                break;
            }
    // Takes the copy with it; the returned pointer stays usable only because it is the sprite's
    // address, not the renderer's.
    holder.Destroy();
    return found;
}

void EditorItemBarItem::createImage(ItemType type, const std::string& templateName, const ItemFactory* factory) {
    if (const engine::Sprite* sprite = FirstSpriteOf(templateName, world()))
        if (engine::Image* picture = image.get()) picture->sprite = sprite;
    const ItemType content = Item_Cage::GetContentType(type);
    // With nothing inside, the inner picture stays hidden as the template built it.
    if (content == ItemType::None || !factory) return;
    const ItemPrefab* inside = factory->GetItemPrefab(content);
    if (!inside) return;
    const engine::Sprite* sprite = FirstSpriteOf(inside->templateName, world());
    if (engine::Image* picture = image_inside.get(); picture && sprite) {
        picture->sprite = sprite;
        picture->gameObject().SetActive(true);
    }
}

}  // namespace Quorvel
