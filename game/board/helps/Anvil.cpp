/*
 * Spawns the anvil, checks its target cell and column, then drives it down with a single linear
 * tween. Tween updates hit the rows reached so far, and completion releases the column, destroys
 * the anvil and has the grid reposition its items. The tween callbacks go through a Ref, so they
 * do nothing once the anvil is gone.
 */
#include "game/board/helps/Anvil.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

bool Anvil::Create(ItemGrid& grid, int x, int y) {
    ItemFactory* factory = grid.itemFactory.get();
    engine::GameObject* made = factory ? factory->CreateAnvil(grid.itemsContainer.get()) : nullptr;
    Anvil* anvil = made ? made->GetComponent<Anvil>() : nullptr;
    if (!anvil) {
        if (made) made->Destroy();
        return false;
    }
    anvil->itemGrid = engine::Ref<ItemGrid>(&grid);
    return anvil->Hit(x, y);
}

bool Anvil::Hit(int cellX, int cellY) {
    x = cellX;
    y = cellY;
    transform().setLocalPosition({static_cast<float>(x), kStartY, 0});
    ItemGrid* g = itemGrid.get();
    const CellInfo* cell = g ? g->GetCell(x, y) : nullptr;
    if (!cell || !cell->content()) {
        DestroySelf();
        return false;
    }
    path_ = BoosterPath::Column(*g, x);
    BoardSound::Play("booster_drill2");
    // Checked before Hold, so this early exit has no locks to give back.
    if (path_.AnyLocked()) {
        DestroySelf();
        return false;
    }
    path_.Hold();
    engine::Ref<Anvil> self(this);
    // A drop speed of 20 makes the fall from kStartY to kEndY last half a second.
    tween::DoLocalMoveY(transform(), kEndY, 10.0f / g->gameConfig.anvilDropSpeed)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([self] {
            if (Anvil* a = self.get()) a->OnDrop();
        })
        .OnComplete([self] {
            if (Anvil* a = self.get()) a->OnLanded();
        });
    return true;
}

void Anvil::OnDrop() {
    // The range always reaches back up to the start row, so a long frame skips no row: at height
    // 6.6 it covers keys 7 to 15, and pieces already hit have left the table.
    const int r = static_cast<int>(std::nearbyint(transform().localPosition().y));
    const int top = static_cast<int>(kStartY);
    path_.HitKeys(std::min(r, top), std::max(r, top));
}

void Anvil::OnLanded() {
    path_.Release();
    DestroySelf();
    if (ItemGrid* g = itemGrid.get()) (void)g->RepositionItems();
}

void Anvil::DestroySelf() { gameObject().Destroy(); }

}  // namespace Quorvel
