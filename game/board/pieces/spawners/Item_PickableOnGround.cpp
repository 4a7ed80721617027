/*
 * Collects a piece when its fall ends on the ground of its column. OnMoveFinished brings the
 * cached ground row up to date and, on a match, calls Land, which squashes the inner content and
 * suspends the piece once the squash is done. Bears add a random sprite in Start.
 */
#include "game/board/pieces/spawners/Item_PickableOnGround.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_PickableOnGround::Init() {
    Item::Init();
    // A piece back from the pool may come to another level's board.
    lastX = -1;
    if (engine::GameObject* inner = innerContent.get()) inner->transform().setLocalScale(engine::Vec3::One());
}

void Item_PickableOnGround::FindGroundY() {
    if (x == lastX) return;
    const ItemGrid* g = board();
    if (!g) return;
    lastX = x;
    groundY = 0;
    // The first cell from below that is no hole wins: with holes in rows 0 and 1 groundY is 2. A
    // column without one keeps 0.
    for (int row = 0; row < g->gridHeight; ++row) {
        const CellInfo* cell = g->GetCell(x, row);
        if (cell && !cell->isHole()) {
            groundY = row;
            break;
        }
    }
}

void Item_PickableOnGround::OnMoveFinished() {
    Item::OnMoveFinished();
    if (IsGone() || isSuspended) return;
    FindGroundY();
    if (y == groundY) Land();
}

void Item_PickableOnGround::Land() {
    if (!pickSoundName.empty()) BoardSound::Play(pickSoundName);
    Lock(this);
    engine::GameObject* inner = innerContent.get();
    if (!inner) {
        Suspend();
        return;
    }
    // The callback runs after this call has returned, so it holds a Ref and checks it again
    // instead of using this.
    engine::Ref<Item_PickableOnGround> self(this);
    engine::Transform& t = inner->transform();
    tween::Kill(engine::Ref<engine::Object>(inner), tween::property::Scale);
    tween::DoScaleY(t, kSquashY, kSquashSeconds).SetEase(engine::Ease::OutCubic).OnComplete([self] {
        Item_PickableOnGround* piece = self.get();
        if (!piece || piece->IsGone()) return;
        if (engine::GameObject* in = piece->innerContent.get())
            tween::DoScaleY(in->transform(), 1.0f, kSquashSeconds).SetEase(engine::Ease::InCubic);
        piece->Suspend();
    });
}

void Item_Bear::Start() {
    Item_PickableOnGround::Start();
    if (bearSprites.empty()) return;
    if (engine::SpriteRenderer* r = renderer.get())
        r->sprite = bearSprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bearSprites.size())))];
}

}  // namespace Quorvel
