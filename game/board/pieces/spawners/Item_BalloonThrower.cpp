/*
 * Turns a pick or a hit into a balloon thrown at a random free colour block, in two stages joined
 * by the callbacks of the flight. OnPicked checks the goal, chooses and holds the block and starts
 * the flight; Land ends it by swapping that block for a balloon piece. The throwers share one
 * count of balloons in the air, which goes up at launch and down on landing, so that together they
 * do not throw more than the goal needs.
 */
#include "game/board/pieces/spawners/Item_BalloonThrower.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardRandom.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/spawners/MirroredArt.h"
#include "game/shell/ObjectThrower.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_BalloonThrower::Start() {
    const ItemGrid* g = board();
    // Integer division: on a board 9 cells wide the half is 4, so columns 4 to 8 are mirrored and
    // columns 0 to 3 keep the art as it is.
    if (!g || x < g->gridWidth / 2) return;
    isRightSide = true;
    MirrorArt(*this);
}

void Item_BalloonThrower::Init() {
    Item_SimplePickable::Init();
    pendingBalloonCount = 0;
}

void Item_BalloonThrower::OnPicked() {
    ItemGrid* g = board();
    if (!g || IsGone() || isSuspended) return;
    int need = 0;
    if (g->IsGoalCompleted(ItemType::Pickable_Balloon, need)) return;
    const int onBoard = static_cast<int>(g->GetItemsOfType(ItemType::Pickable_Balloon).size());
    // A balloon in flight has no piece yet, so the shared count is added to those on the board.
    // With a need of 3, two standing and one in the air, this pick throws nothing.
    if (onBoard + pendingBalloonCount >= need) return;

    std::vector<Item*> candidates;
    for (int row = 0; row < g->gridHeight; ++row)
        for (int col = 0; col < g->gridWidth; ++col) {
            Item* piece = g->GetCell(col, row)->content();
            if (piece && piece->isBlock() && !piece->isSuspended && !piece->isLocked()) candidates.push_back(piece);
        }
    if (candidates.empty()) return;

    if (engine::Animator* a = animator.get()) a->SetTrigger("Pick");
    if (engine::ParticleSystem* p = balloonParticle.get()) {
        p->Stop();
        p->Play();
    }
    const std::string& prefab = isRightSide ? RightSideBalloonPrefab : LeftSideBalloonPrefab;
    engine::GameObject* start = BalloonStartPosition.get();
    const engine::Vec3 from = start ? start->transform().position() : transform().position();
    engine::GameObject* balloon = world().templates().Instantiate(prefab, g->itemsContainer.get(), from);

    Item* block = candidates[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(candidates.size())))];
    // Land takes both of these back, the lock before it suspends the block and the keep-alive
    // after it.
    block->Lock(this);
    block->KeepAliveAfterSuspend();
    ++pendingBalloonCount;

    // The callbacks run later, when the thrower, the block or the flying object may be gone, so
    // they hold Refs and test them instead of keeping raw pointers.
    engine::Ref<Item_BalloonThrower> self(this);
    engine::Ref<Item> target(block);
    engine::Ref<engine::GameObject> flying(balloon);
    ObjectThrower* thrower = balloon ? balloon->GetComponent<ObjectThrower>() : nullptr;
    if (!thrower) {
        // Without its flying look the balloon lands at once.
        Land(target, flying);
        return;
    }
    engine::Transform& bt = balloon->transform();
    bt.setLocalScale({0, 0, 1});
    tween::DoScale(bt, 1.0f, kGrowSeconds).SetEase(engine::Ease::OutExpo);
    const engine::Vec3 to{static_cast<float>(block->x), static_cast<float>(block->y), from.z};
    thrower->ThrowToPosition(
        to,
        [flying, target] {
            const Item* b = target.get();
            auto* t = flying ? flying->GetComponent<ObjectThrower>() : nullptr;
            // The block can move during the flight, so the aim follows its present cell and keeps
            // the depth of the throw. Once its x is -1000 or less it is no longer followed and the
            // last target stands.
            if (b && t && b->x > -1000) t->ChangeTargetPos({static_cast<float>(b->x), static_cast<float>(b->y), t->targetPos.z});
        },
        [self, target, flying] {
            if (Item_BalloonThrower* th = self.get(); th && !th->IsGone()) th->Land(target, flying);
            // The board was cleared under it: nothing is left to land on.
            else if (engine::GameObject* f = flying.get()) f->Destroy();
        });
}

void Item_BalloonThrower::Land(engine::Ref<Item> target, engine::Ref<engine::GameObject> flying) {
    ItemGrid* g = board();
    // A thrower initialised during the flight sets the shared count back to 0; the test keeps it
    // from going negative.
    if (pendingBalloonCount > 0) --pendingBalloonCount;
    Item* block = target.get();
    if (!g || !block) {
        if (engine::GameObject* f = flying.get()) f->Destroy();
        return;
    }
    // Read before Suspend takes the block off the board, so the balloon appears where the block
    // stood on landing, which need not be where it was first aimed.
    const int cx = block->x, cy = block->y;
    block->Unlock(this);
    block->Suspend();
    block->DontKeepAliveAfterSuspend();

    Item* balloon = g->CreateItem(ItemType::Pickable_Balloon, static_cast<float>(cx), static_cast<float>(cy), true);
    if (balloon) {
        // Hidden and locked until the flying object has been dismissed below, so the piece is not
        // shown beside it; only then does its intro play.
        if (engine::GameObject* c = balloon->contentContainer.get()) c->SetActive(false);
        balloon->Lock(this);
    }
    if (engine::GameObject* f = flying.get()) {
        if (auto* t = f->GetComponent<ObjectThrower>()) t->DestroySelf();
        else f->Destroy();
    }
    if (balloon) {
        balloon->Unlock(this);
        if (engine::GameObject* c = balloon->contentContainer.get()) c->SetActive(true);
        if (auto* pickable = dynamic_cast<Item_SimplePickable*>(balloon)) pickable->PlayIntro();
    }
}

}  // namespace Quorvel
