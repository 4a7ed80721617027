/*
 * Fills the level editor's palette with entries for the item types and tracks the chosen one.
 * Start walks PaletteTypes, has MakeEntry instantiate the entries, gives them their pictures and
 * selects the first. The choice lives in the entries' own Selected flags, which SelectItem sets
 * and GetSelectedItemType reads back. Update keeps the container as tall as its layout asks.
 */
#include "game/match/editor/EditorItemBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/editor/EditorItemBarItem.h"

namespace Quorvel {

// The order here is the order in which entries are made, and having `None` first makes it the
// initial choice. The list is built on the first call and shared afterwards.
const std::vector<ItemType>& EditorItemBar::PaletteTypes() {
    using T = ItemType;
    static const std::vector<ItemType> types = {
        T::None, T::Filled, T::RandomBlock, T::BlueBlock, T::RedBlock, T::GreenBlock, T::YellowBlock, T::PurpleBlock,
        T::OrangeBlock, T::HorizontalRocket, T::VerticalRocket, T::Bomb, T::DiscoBall_Blue, T::DiscoBall_Red,
        T::DiscoBall_Green, T::DiscoBall_Yellow, T::DiscoBall_Purple, T::DiscoBall_Orange, T::Bubble, T::Pickable_Balloon,
        T::Pickable_BlueBalloon, T::Pickable_RedBalloon, T::Pickable_GreenBalloon, T::Pickable_YellowBalloon,
        T::Pickable_PurpleBalloon, T::Pickable_OrangeBalloon, T::Pickable_Box, T::Pickable_BlueBox, T::Pickable_RedBox,
        T::Pickable_GreenBox, T::Pickable_YellowBox, T::Pickable_PurpleBox, T::Pickable_OrangeBox, T::Pickable_3StepBox,
        T::Pickable_MagicianHat, T::Pickable_Egg, T::Pickable_Lamp, T::Pickable_Cherry, T::Pickable_Lock,
        T::Pickable_GemBox, T::Pickable_Jelly, T::Pickable_BalloonColored, T::Pickable_BoxColored, T::Pickable_2StepBox,
        T::Pickable_SerialLamp, T::PickableOnGround_Bear, T::PickableOnGround_BigBear, T::IronBox, T::Fish,
        T::PotatoFarm, T::BallBox, T::Ball, T::HoneyJar, T::Honey, T::Bowling, T::BowlingItem, T::BowlingBall,
        T::BallBoxColored_Blue, T::BallBoxColored_Red, T::BallBoxColored_Green, T::BallBoxColored_Yellow,
        T::BallBoxColored_Purple, T::BallBoxColored_Orange, T::BalloonThrower, T::Cage_Balloon, T::Cage_Bear,
        T::Cage_Box, T::Cage_BlueBalloon, T::Cage_RedBalloon, T::Cage_GreenBalloon, T::Cage_YellowBalloon,
        T::Cage_PurpleBalloon, T::Cage_OrangeBalloon, T::Cage_Lamp, T::Cage_Jelly, T::Cage_BlueBox, T::Cage_RedBox,
        T::Cage_GreenBox, T::Cage_YellowBox, T::Cage_PurpleBox, T::Cage_OrangeBox, T::Cage_BowlingItem,
        T::Cage_3StepBox, T::Cage_Egg, T::Cage_Lock, T::Cage_Cherry, T::Cage_IronBox, T::Cage_HoneyJar,
        T::Cage_GemBox, T::Cage_2StepBox, T::Cage_BowlingBall,
    };
    return types;
}

void EditorItemBar::Start() {
    _items.clear();
    const ItemFactory* factory = itemFactory.get();
    // A cage's content is looked up on the board's own factory.
    const GameMatch* match = gameMatch.get();
    const ItemGrid* grid = match ? match->itemGrid.get() : nullptr;
    // Without a board, or when the board has no factory, the palette's own factory stands in.
    const ItemFactory* boardFactory = grid && grid->itemFactory ? grid->itemFactory.get() : factory;
    for (ItemType type : PaletteTypes()) {
        const ItemPrefab* prefab = factory ? factory->GetItemPrefab(type) : nullptr;
        // These three take their pictures from the bar's own sprites, so they get an entry even
        // without a prefab; other types are left out when the factory has none.
        const bool always = type == ItemType::None || type == ItemType::Filled || type == ItemType::RandomBlock;
        if (!prefab && !always) continue;
        EditorItemBarItem* entry = MakeEntry(type);
        // The entries share one itemPrefab, so the loop ends at the first failure instead of
        // logging the same error for type after type.
        if (!entry) break;
        engine::Image* picture = entry->image.get();
        if (type == ItemType::None) {
            if (picture) {
                // The empty type borrows the random block's sprite, with an alpha of 0.2 to tell
                // the two apart.
                picture->sprite = randomBlockSprite;
                picture->color = engine::Color{1, 1, 1, 0.2f};
            }
        } else if (type == ItemType::Filled) {
            if (picture) picture->sprite = filledBlockSprite;
        } else if (type == ItemType::RandomBlock) {
            if (picture) picture->sprite = randomBlockSprite;
        } else {
            // `prefab` cannot be null here: the only types let through without one were handled in
            // the branches above.
            entry->createImage(type, prefab->templateName, boardFactory);
        }
        _items.emplace_back(entry);
    }
    if (!_items.empty() && _items.front()) SelectItem(*_items.front());
}

// Returns null, after logging, when the template cannot be instantiated or carries no
// EditorItemBarItem; in the second case the object just made is destroyed. Entries go under the
// bar itself when there is no container.
EditorItemBarItem* EditorItemBar::MakeEntry(ItemType type) {
    engine::GameObject* parent = itemContainer.get();
    engine::GameObject* made = world().templates().Instantiate(itemPrefab, parent ? parent : &gameObject());
    EditorItemBarItem* entry = made ? made->GetComponent<EditorItemBarItem>() : nullptr;
    if (!entry) {
        engine::Log::Error("Editor palette entry template \"" + itemPrefab + "\" made no entry");
        if (made) made->Destroy();
        return nullptr;
    }
    made->SetActive(true);
    entry->Type = type;
    return entry;
}

// Clears the whole list before setting one entry, so no two entries of the bar stay selected
// together.
void EditorItemBar::SelectItem(EditorItemBarItem& entry) {
    for (const engine::Ref<EditorItemBarItem>& item : _items)
        if (EditorItemBarItem* e = item.get()) e->Selected(false);
    entry.Selected(true);
}

// `None` comes back both when the empty entry is chosen and when nothing is, so a caller cannot
// tell the two apart.
ItemType EditorItemBar::GetSelectedItemType() const {
    for (const engine::Ref<EditorItemBarItem>& item : _items)
        if (const EditorItemBarItem* e = item.get(); e && e->Selected()) return e->Type;
    return ItemType::None;
}

void EditorItemBar::Update() {
    engine::GameObject* container = itemContainer.get();
    auto* rt = container ? container->GetComponent<engine::RectTransform>() : nullptr;
    auto* layout = container ? container->GetComponent<engine::LayoutGroup>() : nullptr;
    if (!rt || !layout) return;
    // Only the height follows the content; the width is written back unchanged.
    rt->setSizeDelta({rt->sizeDelta().x, layout->PreferredSize().y});
}

}  // namespace Quorvel
