/*
 * Runs a two-hit piece whose colour is settled by the first hit. A pick comes in through
 * onItemCollected, which stores the block's type in PickableOnlyBy; OnExplode then turns that type
 * into an effect at once and into a sprite after a delay. isChanged tells the two hits apart.
 */
#include "game/board/pieces/obstacles/Item_Egg.h"

#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

const engine::Sprite* Item_Egg::SpriteOf(ItemType block) const {
    // The array order must match ColourIndexOfBlock; an index below 0 means the type is no colour
    // block and gives the plain look.
    const std::array<const engine::Sprite*, kBlockColourCount> sprites = {Egg_Blue, Egg_Red, Egg_Green,
                                                                          Egg_Yellow, Egg_Purple, Egg_Orange};
    const int c = ColourIndexOfBlock(block);
    return c < 0 ? Egg_Normal : sprites[static_cast<size_t>(c)];
}

const std::string& Item_Egg::ExplodeOf(ItemType block) const {
    const std::array<const std::string*, kBlockColourCount> effects = {&Explode_Blue, &Explode_Red, &Explode_Green,
                                                                       &Explode_Yellow, &Explode_Purple, &Explode_Orange};
    const int c = ColourIndexOfBlock(block);
    return c < 0 ? Explode_Normal : *effects[static_cast<size_t>(c)];
}

void Item_Egg::Init() {
    // A colour change still pending from the egg's last life must not colour this one.
    CancelInvoke("ChangeColor");
    if (engine::SpriteRenderer* bg = BGRenderer.get()) bg->sprite = Egg_Normal;
    explodePrefab = Explode_Normal;
    isChanged = false;
    Item_SimplePickable::Init();
}

void Item_Egg::onItemCollected(Item* item, ItemType collectedBy) {
    if (!Picks(item, collectedBy)) return;
    // Stored before OnPicked, so that a hit it causes finds the picker's colour rather than
    // drawing a random one.
    PickableOnlyBy = item->itemType;
    OnPicked();
    NotePick(collectedBy);
}

void Item_Egg::OnExplode() {
    if (isSuspended || IsGone()) return;
    if (isChanged) {
        Item::OnExplode();
        OnExploded();
        return;
    }
    // First hit: the egg takes a colour and stays.
    if (!IsBlockType(PickableOnlyBy))
        if (ItemGrid* g = board()) PickableOnlyBy = g->GetRandomBlock();
    explodePrefab = ExplodeOf(PickableOnlyBy);
    if (engine::Animator* a = animator.get()) a->Play("ChangeColor");
    engine::Ref<Item_Egg> self(this);
    Invoke("ChangeColor", kChangeColorDelaySeconds, [self] {
        if (Item_Egg* egg = self.get()) egg->ChangeColor();
    });
    isChanged = true;
    SetIsNotExploded();
    BoardSound::Play("item_egg_transform");
}

void Item_Egg::ChangeColor() {
    if (engine::SpriteRenderer* bg = BGRenderer.get()) bg->sprite = SpriteOf(PickableOnlyBy);
}

void Item_Egg::OnExploded() {
    BoardSound::Play("item_egg_explode");
    Item_SimplePickable::OnExploded();
}

}  // namespace Quorvel
