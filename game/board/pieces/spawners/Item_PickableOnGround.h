#pragma once
// Pieces collected by reaching the ground: when a fall ends on the lowest playable row of the
// piece's column, the piece squashes, plays its sound and leaves the board, which counts it for
// its goal. Bears (71) and big bears (72) show one of their sprites, chosen when they appear.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_PickableOnGround : public Item {
public:
    engine::Ref<engine::GameObject> innerContent;  // squashed on landing; the content keeps the fall
    std::string pickSoundName;
    int lastX = -1;  // the column groundY was found for
    int groundY = 0;

    void Init() override;
    void OnMoveFinished() override;
    // The lowest playable row of the piece's column, found again only when the column changed.
    void FindGroundY();

    static constexpr float kSquashY = 0.7f;
    static constexpr float kSquashSeconds = 0.1f;

private:
    void Land();
};

class Item_Bear : public Item_PickableOnGround {
public:
    engine::Ref<engine::SpriteRenderer> renderer;
    std::vector<const engine::Sprite*> bearSprites;

    void Start() override;
};

}  // namespace Quorvel
