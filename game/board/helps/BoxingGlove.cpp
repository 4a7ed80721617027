/*
 * Runs the glove's punch along a row as one tween sequence: out, wait, back. Pieces are hit only
 * on the way out, but the row stays held until the glove has returned, when it is released and the
 * grid repositions its items. Separately, LateUpdate refits the scissor arm between its anchor and
 * the moving fist.
 */
#include "game/board/helps/BoxingGlove.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

bool BoxingGlove::Create(ItemGrid& grid, int x, int y, float start) {
    ItemFactory* factory = grid.itemFactory.get();
    engine::GameObject* made = factory ? factory->CreateBoxingGlove(grid.itemsContainer.get()) : nullptr;
    BoxingGlove* glove = made ? made->GetComponent<BoxingGlove>() : nullptr;
    if (!glove) {
        if (made) made->Destroy();
        return false;
    }
    glove->itemGrid = engine::Ref<ItemGrid>(&grid);
    return glove->Hit(x, y, start);
}

bool BoxingGlove::Hit(int cellX, int cellY, float start) {
    x = cellX;
    y = cellY;
    startPosition = start;
    transform().setLocalPosition({start, static_cast<float>(y), 0});
    // Lays out the arm straight away, so the bars do not wait for the first LateUpdate to reach
    // their places.
    Reposition();
    ItemGrid* g = itemGrid.get();
    const CellInfo* cell = g ? g->GetCell(x, y) : nullptr;
    if (!cell || !cell->content()) {
        DestroySelf();
        return false;
    }
    path_ = BoosterPath::Row(*g, y);
    BoardSound::Play("booster_boxing");
    // A locked piece ends the punch before Hold, so there is nothing to release.
    if (path_.AnyLocked()) {
        DestroySelf();
        return false;
    }
    path_.Hold();
    engine::Ref<BoxingGlove> self(this);
    auto punch = tween::Sequence();
    // The target is one past the last column: on a board 9 wide the fist travels to 9 and passes
    // column 8 completely. OnUpdate belongs to this step alone, so the way back hits nothing.
    punch.Append(tween::DoLocalMoveX(transform(), static_cast<float>(g->gridWidth), kPunchSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnUpdate([self] {
                         if (BoxingGlove* b = self.get()) b->OnPunch();
                     }));
    punch.AppendInterval(kWaitSeconds);
    punch.Append(tween::DoLocalMoveX(transform(), start, kBackSeconds).SetEase(engine::Ease::Linear));
    punch.OnComplete([self] {
        if (BoxingGlove* b = self.get()) b->OnBack();
    });
    return true;
}

void BoxingGlove::OnPunch() {
    // The lower bound lies left of column 0, so each update covers everything passed so far, even
    // after a long frame.
    path_.HitKeys(kFirstKey, static_cast<int>(std::nearbyint(transform().localPosition().x)));
}

void BoxingGlove::OnBack() {
    path_.Release();
    DestroySelf();
    if (ItemGrid* g = itemGrid.get()) (void)g->RepositionItems();
}

void BoxingGlove::DestroySelf() { gameObject().Destroy(); }

void BoxingGlove::Reposition() {
    const size_t n = Parts.size();
    // Both values are divisors below: n - 1 for the gap and partsBaseSpacing for the fold.
    if (n < 2 || !(partsBaseSpacing > 0)) return;
    const engine::Vec3 p = transform().localPosition();
    // With the anchor at 0, 14 joints, an offset of -0.45 and the glove at 8.25, the gap is 7.8 /
    // 13 = 0.6. Against a rest spacing of 0.3 that gives e = -0.3 and an angle of 45 degrees; at a
    // gap of 0.3 the angle is 0.
    const float s = (p.x + endOffset - startPosition) / static_cast<float>(n - 1);
    const float e = partsBaseSpacing - s;
    const float sign = e > 0 ? 1.0f : (e < 0 ? -1.0f : 0.0f);
    const float angle = -sign * std::abs(e / partsBaseSpacing) * 45.0f;
    // The joints are laid out in the board's space, which is the glove's parent space.
    const engine::Transform* space = transform().parent();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec3 local{startPosition + s * static_cast<float>(i), p.y, p.z};
        // The bars are children of the moving glove, so they are placed in world space; without a
        // parent, local and world coordinates are the same.
        const engine::Vec3 world = space ? space->TransformPoint(local) : local;
        if (engine::GameObject* a = Parts[i].part1.get()) {
            a->transform().setPosition(world);
            a->transform().setLocalRotation(-angle);
        }
        if (engine::GameObject* b = Parts[i].part2.get()) {
            b->transform().setPosition(world);
            b->transform().setLocalRotation(angle);
        }
    }
}

}  // namespace Quorvel
