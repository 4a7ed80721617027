#pragma once
// The egg (type 51): its first hit colours it, with the colour of the block that picked it or,
// hit by a special, a random colour of the level; from then on only blocks of that colour pick
// it, while explosions still reach it. The second hit breaks it.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_Egg : public Item_SimplePickable {
public:
    static constexpr double kChangeColorDelaySeconds = 1;

    engine::Ref<engine::SpriteRenderer> BGRenderer;
    const engine::Sprite* Egg_Normal = nullptr;
    const engine::Sprite* Egg_Blue = nullptr;
    const engine::Sprite* Egg_Red = nullptr;
    const engine::Sprite* Egg_Green = nullptr;
    const engine::Sprite* Egg_Yellow = nullptr;
    const engine::Sprite* Egg_Purple = nullptr;
    const engine::Sprite* Egg_Orange = nullptr;
    std::string Explode_Normal, Explode_Blue, Explode_Red, Explode_Green, Explode_Yellow, Explode_Purple, Explode_Orange;
    engine::Ref<engine::Animator> animator;
    bool isChanged = false;

    void Init() override;
    void OnExplode() override;
    // The pick rule, remembering the picking block's colour for the first hit.
    void onItemCollected(Item* item, ItemType collectedBy) override;
    void OnExploded() override;

    // Shows the sprite of the colour the egg took (a delayed call after the colour animation).
    void ChangeColor();

private:
    const engine::Sprite* SpriteOf(ItemType block) const;
    const std::string& ExplodeOf(ItemType block) const;
};

}  // namespace Quorvel
