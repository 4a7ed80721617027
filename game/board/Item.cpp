#include "game/board/Item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/ItemRendererOrderManager.h"

namespace Quorvel {

using engine::Vec3;
namespace tween = engine::tween;

bool Contains(const std::vector<Item*>& set, const Item* item) {
    return std::find(set.begin(), set.end(), item) != set.end();
}

void Item::ApplySettings(const ItemSettings& s) {
    width = s.width;
    height = s.height;
    fillSpace = s.fillSpace;
    staticObject = s.staticObject;
    blockingObject = s.blockingObject;
    collectable = s.collectable;
    isCollectable = s.collectable;
    explodable = s.explodable;
    hasGoalCollectEffect = s.hasGoalCollectEffect;
    explodePrefab = s.explodePrefab;
    changeEffectPrefab = s.changeEffectPrefab;
}

bool Item::IsGone() const { return isDestroyed || IsDestroying() || gameObject().IsDestroying(); }

bool Item::IsShown() const { return gameObject().activeSelf(); }

engine::Transform* Item::content() const {
    engine::GameObject* c = contentContainer.get();
    return c ? &c->transform() : nullptr;
}

ItemGrid* Item::board() const { return grid.get(); }

void Item::Hide() { gameObject().SetActive(false); }

void Item::Show() {
    gameObject().SetActive(true);
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(true);
}

void Item::Awake() {
    x = y = -1000;
    isStaticObject = staticObject;
}

void Item::OnDestroy() {
    FreeCells();
    if (ItemGrid* g = board()) {
        g->RemoveItem(this);
        if (ItemFactory* f = g->itemFactory.get()) f->RemoveCacheItem(this);
    }
    for (ItemRendererOrderManager* m : gameObject().GetComponentsInChildren<ItemRendererOrderManager>(true)) m->Destroy();
    isDestroyed = true;
}

void Item::Init() {
    // A fresh copy keeps its template values; only a piece coming back from the pool is reset.
    if (!isSuspended) return;
    isShaking = false;
    isSuspended = false;
    isExploded = false;
    processed = false;
    x = y = -1000;
    isCollectable = collectable;
    isStaticObject = staticObject;
    keepAliveLockAfterSuspend = 0;
    Show();
    transform().setLocalScale(Vec3::One());
    UnlockAll();
    OnSuspended.Clear();
    OnExploded.Clear();
}

void Item::Suspend() {
    if (isSuspended || IsGone()) return;
    Hide();
    isSuspended = true;
    StopShake();
    if (ItemGrid* g = board()) g->RemoveItem(this);
    if (keepAliveLockAfterSuspend > 0) {
        // Held by an effect: stays in its cells so nothing falls in until the effect lets go.
        isStaticObject = true;
    } else {
        UnlockAll();
        FreeCells();
        CacheSelf();
    }
    OnSuspended.Raise();
    if (ItemGrid* g = board()) g->OnItemSuspended(this);
    OnSuspended.Clear();
}

void Item::CacheSelf() {
    if (ItemGrid* g = board())
        if (ItemFactory* f = g->itemFactory.get()) f->CacheItem(this);
}

void Item::OnMoveFinished() {
    if (ItemGrid* g = board()) g->OnItemMoved(this);
}

void Item::Explode() {
    if (IsGone() || isExploded || !explodable) return;
    isExploded = true;
    OnExplode();
    OnExploded.Raise(this);
}

void Item::OnExplode() {
    if (isSuspended || !explodable || IsGone()) return;
    engine::Transform* c = content();
    if (!explodePrefab.empty()) {
        ItemGrid* g = board();
        engine::GameObject* parent = g ? &g->gameObject() : nullptr;
        const Vec3 at = c ? c->position() : transform().position();
        world().templates().Instantiate(explodePrefab, parent, at);
    }
    if (c) c->gameObject().SetActive(false);
}

void Item::Lock(Item* /*locker*/) {
    if (IsGone()) return;
    ++lockCount;
    if (engine::Collider2D* col = collider.get()) col->setEnabled(false);
}

void Item::Unlock(Item* /*unlocker*/) {
    if (IsGone()) return;
    const bool wasLocked = lockCount > 0;
    if (lockCount > 0) --lockCount;
    if (lockCount == 0) {
        if (engine::Collider2D* col = collider.get()) col->setEnabled(true);
        // A locked piece cannot fall: one let go above an emptied cell needs a pass to fall into it.
        if (wasLocked)
            if (ItemGrid* g = board()) g->ProcessItems();
    }
}

void Item::UnlockAll() {
    if (IsGone()) return;
    lockCount = 0;
    if (engine::Collider2D* col = collider.get()) col->setEnabled(true);
}

void Item::KeepAliveAfterSuspend() {
    if (IsGone()) return;
    ++keepAliveLockAfterSuspend;
}

void Item::DontKeepAliveAfterSuspend() {
    if (IsGone() || keepAliveLockAfterSuspend <= 0) return;
    if (--keepAliveLockAfterSuspend == 0 && isSuspended) {
        UnlockAll();
        FreeCells();
        CacheSelf();
    }
}

void Item::ClearManagedCells() {
    for (CellInfo* cell : managedCells)
        if (cell->contentItem.get() == this) cell->contentItem = nullptr;
    managedCells.clear();
}

void Item::FreeCells() {
    bool freed = false;
    for (CellInfo* cell : managedCells)
        if (cell->contentItem.get() == this) {
            cell->contentItem = nullptr;
            freed = true;
        }
    managedCells.clear();
    // The pass that followed this piece's removal may have run long ago, while the piece still
    // stood in its cells; without a new one nothing falls into them.
    if (freed)
        if (ItemGrid* g = board()) g->ProcessItems();
}

void Item::OnProcessStart() {
    if (!isLocked()) processed = false;
}

bool Item::Move(int nx, int ny, bool withTween, float speedMultiplier, bool changeItemPosition) {
    if (IsGone() || !IsShown()) return false;
    if (nx == x && ny == y) return true;
    ItemGrid* g = board();
    if (!g) return false;
    auto cells = g->GetCellsIfEmpty(nx, ny, width, height, this, true);
    if (!cells && fillSpace) {
        engine::Log::Warning("Try to move item to a filled cell. " + ItemTypeName(itemType));
        return false;
    }
    if (changeItemPosition) {
        engine::Transform* c = content();
        const Vec3 keep = c ? c->position() : transform().position();
        transform().setPosition({static_cast<float>(nx), static_cast<float>(ny), 1.0f - static_cast<float>(ny) / 50.0f});
        x = nx;
        y = ny;
        if (c) {
            c->setPosition(keep);
            // The root's depth changes with the row, so even a piece made on its own cell starts
            // away from rest and goes through a (zero-length) move that asks for a pass.
            const Vec3 off = c->localPosition();
            if (off.x * off.x + off.y * off.y + off.z * off.z >= 1e-10f)
                BeginVisualMove(off.Length(), off.y, withTween, speedMultiplier);
        }
    } else {
        x = nx;
        y = ny;
    }
    ClearManagedCells();
    if (fillSpace && cells)
        for (CellInfo* cell : *cells) {
            cell->contentItem = this;
            managedCells.push_back(cell);
        }
    return true;
}

void Item::BeginVisualMove(float d, float offsetY, bool withTween, float speedMultiplier) {
    engine::GameObject* contentObject = contentContainer.get();
    Lock(this);
    // A move still under way hands its lock over to this one; its tweens, or the settle left
    // over from a finished one, stop here.
    if (isMoving) Unlock(this);
    dropTween_.Kill();
    moveTween.Kill();
    moveTween = {};
    isMoving = true;
    moveFinished_ = false;
    OnMoveStarted();

    ItemGrid* g = board();
    const float mult = g ? g->gameConfig.itemMoveSpeedMultiplier : 0.7f;
    engine::Transform& c = contentObject->transform();
    engine::Ref<Item> self(this);
    if (withTween && offsetY > 1) {
        // Fast straight drop to one cell above the rest position, then a short eased settle. The
        // settle is made now with the drop's length as its delay, so it starts exactly as the drop
        // ends, within the same frame.
        const float leg1 = d / 30.0f / speedMultiplier / mult;
        const float leg2 = 0.1f / speedMultiplier / mult;
        engine::TweenHandle settle = tween::DoLocalMove(c, {0, 0, 0}, leg2).SetDelay(leg1);
        settle.OnUpdate([self] {
            if (Item* i = self.get()) i->CheckMoveFinish();
        });
        settle.OnComplete([self, settle] {
            if (Item* i = self.get(); i && i->moveTween == settle) i->moveTween = {};
        });
        dropTween_ = tween::DoLocalMove(c, {0, 1, 0}, leg1).SetEase(engine::Ease::Linear);
        dropTween_.OnComplete([self, settle]() mutable {
            Item* i = self.get();
            if (!i) return;
            if (!i->IsShown() || !i->contentContainer->activeSelf()) {
                settle.Kill();
                if (engine::Transform* ct = i->content()) ct->setLocalPosition({0, 0, 0});
                i->moveTween = {};
                i->FinishMove();
            }
        });
        moveTween = settle;
    } else if (withTween && contentObject->activeSelf()) {
        moveTween = tween::DoLocalMove(c, {0, 0, 0}, d / 10.0f / mult).SetEase(engine::Ease::Linear);
        engine::TweenHandle leg = moveTween;
        moveTween.OnUpdate([self] {
            if (Item* i = self.get()) i->CheckMoveFinish();
        });
        moveTween.OnComplete([self, leg] {
            if (Item* i = self.get(); i && i->moveTween == leg) i->moveTween = {};
        });
    } else {
        c.setLocalPosition({0, 0, 0});
        FinishMove();
    }
}

void Item::CheckMoveFinish() {
    // The piece may be tapped and fall again while its visual still settles.
    if (!moveFinished_ && moveTween.ElapsedPercentage() >= 0.6f) FinishMove();
}

void Item::FinishMove() {
    if (moveFinished_) return;
    moveFinished_ = true;
    Unlock(this);
    isMoving = false;
    OnMoveFinished();
}

void Item::PlayChangeEffect() {
    if (changeEffectPrefab.empty() || IsGone()) return;
    engine::Transform* c = content();
    engine::GameObject* parent = c ? &c->gameObject() : &gameObject();
    world().templates().Instantiate(changeEffectPrefab, parent, parent->transform().position());
}

void Item::GainExtraZorderForEffect() {
    ItemGrid* g = board();
    const int extra = g ? g->gameConfig.items_effects_zOrder_extra : 50;
    if (engine::GameObject* c = contentContainer.get())
        for (ItemRendererOrderManager* m : c->GetComponentsInChildren<ItemRendererOrderManager>(true))
            m->extraValue += extra;
}

void Item::LoseExtraZorderForEffect() {
    ItemGrid* g = board();
    const int extra = g ? g->gameConfig.items_effects_zOrder_extra : 50;
    if (engine::GameObject* c = contentContainer.get())
        for (ItemRendererOrderManager* m : c->GetComponentsInChildren<ItemRendererOrderManager>(true))
            m->extraValue -= extra;
}

void Item::setContentRotation(float degrees) {
    if (engine::Transform* c = content()) c->setLocalRotation(c->localRotation() + (degrees - contentRotation_));
    contentRotation_ = degrees;
}

void Item::StartShakeWithSpeed(float m) {
    // A piece off the board has nobody left to stop its wobble: an effect that took it skips it
    // once another effect has removed it, and the wobble would run on in the pool for ever.
    if (isShaking || isSuspended || IsGone()) return;
    isShaking = true;
    TurnToRight(m);
}

void Item::TurnToRight(float m) {
    if (!isShaking) {
        setContentRotation(0);
        return;
    }
    engine::Ref<Item> self(this);
    tween::To([self] { return self ? self->contentRotation() : 0.0f; },
              [self](float v) {
                  if (Item* i = self.get()) i->setContentRotation(v);
              },
              10.0f, 0.2f * m)
        .SetTarget(engine::Ref<engine::Object>(this))
        .SetId("shake")
        .OnComplete([self, m] {
            if (Item* i = self.get()) i->TurnToLeft(m);
        });
}

void Item::TurnToLeft(float m) {
    engine::Ref<Item> self(this);
    tween::To([self] { return self ? self->contentRotation() : 0.0f; },
              [self](float v) {
                  if (Item* i = self.get()) i->setContentRotation(v);
              },
              -10.0f, 0.2f * m)
        .SetTarget(engine::Ref<engine::Object>(this))
        .SetId("shake")
        .OnComplete([self, m] {
            if (Item* i = self.get()) i->TurnToRight(m);
        });
}

void Item::RegisterForUnlockedBoard() {
    if (ItemGrid* g = board()) g->RegisterItemForUnlockBoard(this);
}

int Item::GetSameTypeCountAroundRecursive(Item* item, std::vector<Item*>& set) {
    // Membership is a mark on the piece, not a scan of the set, so a group that covers the board
    // costs its size and not its square. What the caller put in the set counts as visited.
    ItemGrid* g = board();
    const uint32_t mark = g ? g->NextGroupMark() : 0;
    if (!g) {
        if (Contains(set, item)) return 0;
        set.push_back(item);
        return 1;
    }
    for (Item* m : set) m->groupMark_ = mark;
    set.reserve(set.size() + g->cellsGrid.size());
    return g->JoinSameType(item, itemType, mark, set);
}

void Item::MergeItemsInto(ItemType type, const std::vector<Item*>& set) {
    if (isLocked() || IsGone()) return;
    ItemGrid* g = board();
    if (!g) return;
    std::vector<engine::Ref<Item>> members;
    for (Item* m : set)
        if (m != this) members.emplace_back(m);

    const ItemType ownType = itemType;
    PrepareForMerge();
    Lock(this);
    isStaticObject = true;
    KeepAliveAfterSuspend();
    g->OnItemCollected(this, ownType);
    g->RemoveItem(this);

    engine::GameObject& anim = gameObject().CreateChild("MergeAnimation");
    anim.transform().setPosition(transform().position());
    std::vector<std::pair<engine::Ref<Item>, engine::Ref<engine::GameObject>>> followers;
    for (const engine::Ref<Item>& ref : members) {
        Item* m = ref.get();
        if (!m || m->IsGone()) continue;
        engine::GameObject& attach = anim.CreateChild("AttachPoint");
        attach.transform().setPosition(m->transform().position());
        m->gameObject().SetParent(&gameObject(), true);
        m->PrepareForMerge();
        m->Lock(this);
        m->isStaticObject = true;
        m->KeepAliveAfterSuspend();
        m->GainExtraZorderForEffect();
        g->OnItemCollected(m, ownType);
        g->RemoveItem(m);
        followers.emplace_back(ref, engine::Ref<engine::GameObject>(&attach));
    }

    // The group spreads away from the tapped cell, gathers into it, and the new piece appears.
    engine::Ref<Item> self(this);
    engine::Ref<engine::GameObject> animRef(&anim);
    const int ax = x, ay = y;
    auto sequence = tween::Sequence();
    sequence.Append(tween::DoScale(anim.transform(), 1.3f, 0.2f).SetEase(engine::Ease::OutQuad));
    sequence.Append(tween::DoScale(anim.transform(), 0.0f, 0.15f).SetEase(engine::Ease::InQuad));
    sequence.Join(tween::DoScale(transform(), 0.0f, 0.1f).SetEase(engine::Ease::Linear).SetDelay(0.15f));
    sequence.OnUpdate([followers] {
        for (const auto& [member, attach] : followers)
            if (Item* m = member.get(); m && attach) m->transform().setPosition(attach->transform().position());
    });
    sequence.OnComplete([self, followers, animRef, type, ax, ay] {
        Item* t = self.get();
        if (!t) return;
        BoardSound::Play(IsSpecialType(type) ? "item_special_create" : "combo_merge");
        engine::GameObject* container = t->board() ? t->board()->itemsContainer.get() : nullptr;
        for (const auto& [member, attach] : followers) {
            if (Item* m = member.get()) {
                // Back under the board: a disco ball T destroys its object, and its children with it.
                if (container) m->gameObject().SetParent(container, true);
                m->DontKeepAliveAfterSuspend();
                m->LoseExtraZorderForEffect();
                m->Suspend();
            }
        }
        t->DontKeepAliveAfterSuspend();
        t->Suspend();
        if (engine::GameObject* a = animRef.get()) a->Destroy();
        if (ItemGrid* board = t->board())
            if (Item* made = board->CreateItem(type, static_cast<float>(ax), static_cast<float>(ay), true))
                made->PlayChangeEffect();
    });
}

}  // namespace Quorvel
