#pragma once
// The magician hat (49) pulls a carrot (50) out two cells above its anchor whenever a blast next
// to it picks it or an explosion hits it, as long as the carrot goal still needs more carrots
// than are already on their way. The hat never leaves the board. A pick is refused while the hat
// is locked; an explosion always reaches it, so a rocket passing a hat it holds still produces.
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_MagicianHat : public Item_SimplePickable {
public:
    engine::Ref<engine::Animator> animator;
    // Carrots on their way, shared by every hat; reset whenever a hat is initialised.
    static inline int pendingCarrotCount = 0;

    void Init() override;
    void Explode() override;
    // The hat shows no explosion of its own.
    void OnExplode() override {}
    bool HasPendingToEndGame() const override { return pendingCarrotCount > 0; }
    void OnPicked() override;

    void PickCarrot();
};

}  // namespace Quorvel
