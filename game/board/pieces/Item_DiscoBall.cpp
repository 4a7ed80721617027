/*
 * Setting the ball off starts a coroutine that claims the unexploded blocks of its colour and then
 * branches: a plain ball blasts them together, a combo swaps them for rockets or bombs and sets
 * those off in turn. An EffectTimeline handed from step to step paces the show. Claimed blocks are
 * marked exploded, which makes other balls pass them over. While showRunning_ is set, a suspension
 * leaves the object alive, and EndShow finishes the job.
 */
#include "game/board/pieces/Item_DiscoBall.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/DiscoBallLine.h"
#include "game/board/pieces/EffectTimeline.h"
#include "game/shell/ParticleLineMaper.h"

namespace Quorvel {

namespace {

int ColourIndexOfDisco(ItemType t) {
    // The three ranges map to colours 0 to 5 in the same order: 13, 23 and 29 all give 2. A type
    // outside them falls back to 0.
    const int v = ToInt(t);
    if (v >= 11 && v <= 16) return v - 11;
    if (v >= 21 && v <= 26) return v - 21;
    if (v >= 27 && v <= 32) return v - 27;
    return 0;
}

ItemType RandomRocket() {
    return BoardRandom::Range(0, 1000) > 500 ? ItemType::HorizontalRocket : ItemType::VerticalRocket;
}

ItemType PlacedBomb() { return ItemType::Bomb; }

double Now() { return engine::World::Current().time().time(); }

}  // namespace

ItemType Item_DiscoBall::BlockColour() const { return BlockOfColour(ColourIndexOfDisco(itemType)); }

bool Item_DiscoBall::IsRocketCombo() const { return ToInt(itemType) >= 21 && ToInt(itemType) <= 26; }

bool Item_DiscoBall::IsBombCombo() const { return ToInt(itemType) >= 27 && ToInt(itemType) <= 32; }

void Item_DiscoBall::Suspend() {
    // Can run twice for one ball: a call during the show does the base suspension only, and the
    // later one from EndShow finds isSuspended set and goes straight to the destruction.
    if (IsGone()) return;
    if (!isSuspended) {
        Item::Suspend();
        SetGlowOnStatus(false);
    }
    if (!showRunning_) gameObject().Destroy();
}

void Item_DiscoBall::EndShow() {
    // Must be cleared first, or Suspend would leave the object standing.
    showRunning_ = false;
    Suspend();
}

void Item_DiscoBall::Explode() {
    const bool wasExploded = isExploded;
    Item::Explode();
    if (wasExploded || !isExploded || IsGone()) return;
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(true);
    (void)ExplodeDiscoBall(true);
}

std::vector<engine::Ref<Item>> Item_DiscoBall::TakeTargets() {
    std::vector<engine::Ref<Item>> targets;
    ItemGrid* g = board();
    if (!g) return targets;
    for (Item* block : g->GetItemsOfType(BlockColour())) {
        // Already taken by another ball (or another effect) that is on its way to set it off.
        if (block->isExploded) continue;
        // The claim: lock, static, exploded mark and keep-alive. The last keeps the block's object
        // available even if another effect suspends it before the rays are done.
        block->Lock(this);
        block->isStaticObject = true;
        block->SetIsExploded();
        block->KeepAliveAfterSuspend();
        targets.emplace_back(block);
    }
    return targets;
}

void Item_DiscoBall::ShowRay(Item& target) {
    if (linePrefab.empty()) return;
    const engine::Vec3 from = transform().position();
    engine::GameObject* ray = world().templates().Instantiate(linePrefab, &gameObject(), from);
    if (!ray) return;
    engine::GameObject* to = target.contentContainer.get();
    // A block without a content container is aimed at through its own object, so the ray still has
    // an end point.
    if (!to) to = &target.gameObject();
    if (auto* maper = ray->GetComponent<ParticleLineMaper>()) maper->Show(gameObject(), *to);
    if (auto* beam = ray->GetComponentInChildren<DiscoBallLine>()) beam->PointFromTo(from, to->transform().position());
}

engine::Task<> Item_DiscoBall::ExplodeDiscoBall(bool /*forceLock*/) {
    EffectTimeline timeline;
    // Set before the first wait, so that a suspension at any later point of the show does not
    // destroy the object under the coroutine.
    showRunning_ = true;
    BoardSound::Play("item_special_disco_ray");
    if (engine::Animator* a = animator.get()) a->setEnabled(true);
    isStaticObject = true;
    Lock(this);
    co_await timeline.After(kRayStartMs);
    if (IsGone()) co_return;
    // Blocks are chosen after the 400 ms start, so the choice reflects the board at that moment
    // and not at the explosion.
    std::vector<engine::Ref<Item>> targets = TakeTargets();
    if (IsRocketCombo() || IsBombCombo()) co_await ReplaceTargets(std::move(targets), timeline);
    else co_await BlastTargets(std::move(targets), timeline);
}

engine::Task<> Item_DiscoBall::BlastTargets(std::vector<engine::Ref<Item>> targets, EffectTimeline timeline) {
    for (const engine::Ref<Item>& ref : targets) {
        if (Item* target = ref.get()) {
            ShowRay(*target);
            // The shake begins 0.2 s later, when the block may be gone, so the callback carries a
            // ref and tests it.
            engine::Ref<Item> shaking = ref;
            target->Invoke("StartShake", kShakeDelaySeconds, [shaking] {
                if (Item* t = shaking.get()) t->StartShake();
            });
        }
        // The wait also runs for a vanished target, so the length depends on the count alone: ten
        // targets add 10 x 60 = 600 ms before the 1500 ms hold.
        co_await timeline.After(kRaySpacingMs);
        if (IsGone()) co_return;
    }
    co_await timeline.After(kShowMs);
    if (IsGone()) co_return;

    ItemGrid* g = board();
    for (const engine::Ref<Item>& ref : targets) {
        Item* target = ref.get();
        // Gone already: taken by another effect meanwhile, it was counted there.
        if (!target || target->isSuspended || target->IsGone()) continue;
        target->StopShake();
        // The claim's mark comes off before Explode, which should meet a block that has not gone
        // off yet.
        target->SetIsNotExploded();
        if (g) g->OnItemCollected(target, itemType);
        target->Explode();
    }
    if (g) g->OnItemCollected(this, ItemType::None);
    Item::OnExplode();
    // Hidden but not destroyed, because this coroutine still has to release the blocks after the
    // fade.
    gameObject().SetActive(false);
    BoardSound::Play("item_special_disco_explode");

    co_await timeline.After(kFadeMs);
    if (IsGone()) co_return;
    // Covers the blocks skipped by the blast loop too, since they still carry the ball's lock and
    // keep-alive.
    for (const engine::Ref<Item>& ref : targets)
        if (Item* target = ref.get()) {
            target->Unlock(this);
            target->DontKeepAliveAfterSuspend();
        }
    EndShow();
}

engine::Task<> Item_DiscoBall::ReplaceTargets(std::vector<engine::Ref<Item>> targets, EffectTimeline timeline) {
    // Bombs go in from the top row down; rockets keep the board's order.
    if (IsBombCombo())
        std::stable_sort(targets.begin(), targets.end(), [](const engine::Ref<Item>& a, const engine::Ref<Item>& b) {
            // A vanished block counts as row -1000 and sorts last. Rows 2, 7, gone, 7 become 7, 7,
            // 2, gone, with the two sevens in their former order.
            const int ya = a ? a->y : -1000, yb = b ? b->y : -1000;
            return ya > yb;
        });
    for (const engine::Ref<Item>& ref : targets) {
        if (Item* target = ref.get()) {
            // The swap is not awaited and acts 500 ms later, so swaps overlap: the first comes
            // between the ninth ray (480 ms) and the tenth (540 ms).
            ShowRay(*target);
            (void)(IsBombCombo() ? ReplaceBombBy(ref) : ReplaceRocketBy(ref));
        }
        co_await timeline.After(kRaySpacingMs);
        if (IsGone()) co_return;
    }
    // This wait must stay longer than kReplaceMs. Otherwise the last swaps would still be pending
    // when ExplodeItems looks at the list, and it could find it empty and end early.
    co_await timeline.After(kShowMs);
    if (IsGone()) co_return;

    Item::OnExplode();
    gameObject().SetActive(false);
    ClearManagedCells();
    BoardSound::Play("item_special_disco_explode");
    co_await ExplodeItems();
    if (!IsGone()) EndShow();
}

engine::Task<> Item_DiscoBall::ReplaceRocketBy(engine::Ref<Item> block) { return Replace(std::move(block), RandomRocket); }

engine::Task<> Item_DiscoBall::ReplaceBombBy(engine::Ref<Item> block) { return Replace(std::move(block), PlacedBomb); }

engine::Task<> Item_DiscoBall::Replace(engine::Ref<Item> block, ItemType (*choose)()) {
    co_await engine::Delay(kReplaceMs);
    if (IsGone()) co_return;
    Item* target = block.get();
    ItemGrid* g = board();
    if (!target || !g) co_return;
    if (target->isSuspended) {
        // Another effect took the block meanwhile; only our hold is left to let go.
        target->DontKeepAliveAfterSuspend();
        co_return;
    }
    // The cell is noted before the suspension, so the new piece does not depend on the old one's
    // coordinates afterwards.
    const int tx = target->x, ty = target->y;
    // The block counts for nothing; the piece that replaces it counts when it goes.
    target->isCollectable = false;
    target->Suspend();
    target->DontKeepAliveAfterSuspend();
    Item* placed = g->CreateItem(choose(), static_cast<float>(tx), static_cast<float>(ty), true);
    if (!placed) co_return;
    placed->PlayChangeEffect();
    if (auto* special = dynamic_cast<Item_Special*>(placed)) {
        special->canGlowActive = false;
        special->SetGlowOnStatus(false);
    }
    // The lock keeps the placed piece waiting for its turn. Its entry is added before the signal
    // is connected, so OnItemExploded can find it.
    placed->Lock(this);
    itemsToExplode.push_back({engine::Ref<Item>(placed), false});
    placed->OnExploded.Connect(this, [this](Item* item) { OnItemExploded(item); });
}

void Item_DiscoBall::OnItemExploded(Item* item) {
    auto it = std::find_if(itemsToExplode.begin(), itemsToExplode.end(),
                           [item](const PlacedItem& p) { return p.item.get() == item; });
    // A piece without an entry is ignored, so a repeated report neither unlocks twice nor restarts
    // the spacing.
    if (it == itemsToExplode.end()) return;
    // Set off by another explosion: the ball's lock is still on it.
    if (!it->unlocked) item->Unlock(this);
    itemsToExplode.erase(it);
    lastItemExplodedTime = Now();
}

engine::Task<> Item_DiscoBall::ExplodeItems() {
    // Starting the clock here makes the first piece wait 0.4 s as well.
    lastItemExplodedTime = Now();
    while (true) {
        // A placed piece destroyed or taken off the board can never report its explosion; a live
        // one already marked exploded (a bomb waiting in a chain) still will, so it stays.
        std::erase_if(itemsToExplode, [](const PlacedItem& p) {
            const Item* i = p.item.get();
            return !i || i->IsGone() || i->isSuspended;
        });
        if (itemsToExplode.empty()) break;
        // The epsilon lets a moment that falls a rounding error short of 0.4 s still count.
        if (Now() - lastItemExplodedTime >= kPlacedSpacingSeconds - engine::Time::kEpsilon) {
            PlacedItem& first = itemsToExplode.front();
            // Copied out of the entry because Explode can lead to OnItemExploded, which erases the
            // entry and leaves `first` dangling.
            engine::Ref<Item> ref = first.item;
            // A piece that has not reported by the next pass is told to explode again, but the
            // flag keeps its lock from being released a second time.
            if (!first.unlocked) {
                first.unlocked = true;
                ref->Unlock(this);
            }
            ref->Explode();
        }
        co_await engine::Delay(1);
        if (IsGone()) co_return;
    }
}

}  // namespace Quorvel
