/*
 * Going off closes a gate and starts a coroutine that locks the square and waits there. Meanwhile
 * the rope animation's events drive the growth and the shake, and the end of the shake opens the
 * gate. The coroutine then gathers the square afresh, blasts it, holds it briefly and destroys the
 * object.
 */
#include "game/board/pieces/Item_DoubleBomb.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/Item_Bomb.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_DoubleBomb::Start() {
    if (engine::Transform* c = content()) c->setLocalScale({0, 0, 1});
}

void Item_DoubleBomb::OnDestroy() {
    pauseToken->SetIsPaused(false);
    Item::OnDestroy();
}

void Item_DoubleBomb::OnExplode() {
    // Closed before the coroutine starts, which would otherwise pass the gate without waiting for
    // the fuse.
    pauseToken->SetIsPaused(true);
    (void)DestroyNearItems(pauseToken->Token());
}

std::vector<Item*> Item_DoubleBomb::GetNearItems() {
    ItemGrid* g = board();
    if (!g) return {};
    return Item_Bomb::GetItemsInSquare(*g, x, y, g->gameConfig.doubleBombExplodeRange, this);
}

bool Item_DoubleBomb::OnAnimationEvent(const std::string& name) {
    if (name == "OnRopeAnimationStarted") OnRopeAnimationStarted();
    else if (name == "OnRopeAnimationFinished") OnRopeAnimationFinished();
    else return false;
    return true;
}

void Item_DoubleBomb::OnRopeAnimationStarted() {
    BoardSound::Play("combo_bomb_bomb");
    engine::Transform* c = content();
    if (!c) return;
    // A scale tween still running would fight the new one over the same property.
    tween::Kill(engine::Ref<engine::Object>(&c->gameObject()), tween::property::Scale);
    auto grow = tween::DoScale(*c, 1.0f, kGrowSeconds);
    if (!ScaleInCurve.empty()) grow.SetEase(ScaleInCurve);
}

void Item_DoubleBomb::OnRopeAnimationFinished() {
    // The shake's callback owns a share of the gate instead of pointing at the piece, so it can
    // open it even after the piece is gone.
    std::shared_ptr<PauseTokenSource> fuse = pauseToken;
    engine::Transform* c = content();
    if (!c) {
        // With no content there is no shake to wait for, and a closed gate would leave the blast
        // waiting.
        fuse->SetIsPaused(false);
        return;
    }
    tween::DoShakePosition(*c, kShakeSeconds, 0.1f, 20, 90, false).OnComplete([fuse] { fuse->SetIsPaused(false); });
}

engine::Task<> Item_DoubleBomb::DestroyNearItems(PauseToken pauseTokenAfterLock) {
    const std::vector<Item*> gathered = GetNearItems();
    std::vector<engine::Ref<Item>> near(gathered.begin(), gathered.end());
    Lock(this);
    for (const engine::Ref<Item>& ref : near)
        if (Item* piece = ref.get()) piece->Lock(this);

    co_await pauseTokenAfterLock.WaitWhilePausedAsync();
    if (IsGone()) co_return;
    // The first locks come off the old list before the square is read again, so pieces that left
    // it are freed and those still inside do not end up with two.
    for (const engine::Ref<Item>& ref : near)
        if (Item* piece = ref.get()) piece->Unlock(this);
    Item::OnExplode();

    // The square may have changed during the fuse.
    const std::vector<Item*> current = GetNearItems();
    near.assign(current.begin(), current.end());
    for (const engine::Ref<Item>& ref : near)
        if (Item* piece = ref.get()) {
            piece->KeepAliveAfterSuspend();
            piece->Lock(this);
            piece->Explode();
        }
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(false);

    co_await engine::Delay(kHoldMs);
    if (IsGone()) co_return;
    Unlock(this);
    for (const engine::Ref<Item>& ref : near)
        if (Item* piece = ref.get()) {
            piece->DontKeepAliveAfterSuspend();
            piece->Unlock(this);
        }
    gameObject().Destroy();
}

}  // namespace Quorvel
