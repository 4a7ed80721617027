#pragma once
// Base of every board piece. A piece's root object stands on its anchor cell (the lower-left cell
// of its footprint) while its content container carries the visuals, so a fall moves the root at
// once and lets the visual follow. Pieces count locks (a busy piece refuses taps, falls and merges
// and keeps the board locked) and keep-alives (a piece taken off the board stays static in its
// cells while an effect still holds it).
//
// A destroyed piece ignores every operation (lock, unlock, keep-alive, explode, suspend), so an
// effect that releases a piece after its object went does nothing instead of handing a dead
// object to the reuse pool.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Physics2D.h"
#include "game/board/ItemSettings.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class ItemGrid;
struct CellInfo;

class Item : public engine::Component {
public:
    engine::Ref<ItemGrid> grid;
    int x = -1000, y = -1000;  // anchor cell; -1000 while off the board
    int width = 1, height = 1;
    bool fillSpace = true;
    bool staticObject = false;
    bool isStaticObject = false;
    bool blockingObject = false;
    int lockCount = 0;
    ItemType itemType = ItemType::None;
    std::vector<CellInfo*> managedCells;
    engine::Ref<engine::GameObject> contentContainer;
    bool processed = false;
    std::string explodePrefab;
    std::string changeEffectPrefab;
    engine::Ref<engine::Collider2D> collider;
    bool isSuspended = false;
    int keepAliveLockAfterSuspend = 0;
    bool isShaking = false;
    bool isMoving = false;
    engine::TweenHandle moveTween;
    bool isExploded = false;
    bool hasGoalCollectEffect = false;
    bool explodable = true;
    engine::Event<> OnSuspended;
    engine::Event<Item*> OnExploded;
    bool collectable = true;
    bool isCollectable = true;
    bool isDestroyed = false;

    // Copies a template's settings onto the piece (template builders call it).
    void ApplySettings(const ItemSettings& settings);

    bool isBlock() const { return IsBlockType(itemType); }
    static bool isBlock(ItemType type) { return IsBlockType(type); }
    bool isRocket() const { return IsRocketType(itemType); }
    bool isBomb() const { return itemType == ItemType::Bomb; }
    bool isDiscoBall() const { return IsDiscoBallType(itemType); }

    // The piece operations, in their fixed order.
    void Awake() override;
    void OnDestroy() override;
    virtual void Init();
    virtual void Suspend();
    virtual void OnGridInited() {}
    virtual void OnProcess() {}
    virtual void OnUpdate() {}
    virtual void OnMoveStarted() {}
    virtual void OnMoveFinished();
    virtual bool OnClick() { return false; }
    virtual void Explode();
    virtual void OnExplode();
    virtual void OnBoardUnlocked() {}
    virtual void OnPlayerPlayed() {}
    virtual bool HasPendingToEndGame() const { return false; }

    // The locker names who locks; it changes nothing.
    void Lock(Item* locker);
    void Unlock(Item* unlocker);
    void UnlockAll();
    bool isLocked() const { return lockCount > 0; }

    void KeepAliveAfterSuspend();
    void DontKeepAliveAfterSuspend();
    bool IsSuspenedButAlive() const { return isSuspended && keepAliveLockAfterSuspend > 0; }

    // Moves the anchor (and the cells of a piece that fills space); with changeItemPosition the
    // visual falls from where it was. False when hidden or when the target cells are taken.
    bool Move(int x, int y, bool withTween, float speedMultiplier, bool changeItemPosition);
    void ClearManagedCells();
    // Leaves the piece's cells for good (it goes to the pool or is destroyed) and asks the board
    // for a pass so that they are filled again.
    void FreeCells();

    void OnProcessStart();
    void OnProcessed() { processed = true; }
    bool isProcessed() const { return processed; }
    void SetIsExploded() { isExploded = true; }
    void SetIsNotExploded() { isExploded = false; }

    void PlayChangeEffect();
    void GainExtraZorderForEffect();
    void LoseExtraZorderForEffect();

    void StartShake() { StartShakeWithSpeed(1); }
    void StartShakeWithSpeed(float shakeSpeedMultiplier);
    void StopShake() { isShaking = false; }
    void TurnToRight(float m);
    void TurnToLeft(float m);
    float contentRotation() const { return contentRotation_; }
    void setContentRotation(float degrees);
    bool IsMoving() const { return isMoving; }

    void RegisterForUnlockedBoard();

    // Same-type group search step: adds `item` and, depth first, every touching cell content of
    // exactly this piece's type (up, down, left, right). Returns how many joined.
    int GetSameTypeCountAroundRecursive(Item* item, std::vector<Item*>& set);
    // Merges the set into a new piece of `type` at this piece's cell (see the merge animation).
    void MergeItemsInto(ItemType type, const std::vector<Item*>& set);

    // Destroyed, or waiting for its end-of-frame destroy.
    bool IsGone() const;
    bool IsShown() const;
    engine::Transform* content() const;

protected:
    // A piece joining a merge: specials stop counting for goals; blocks freeze their look instead.
    virtual void PrepareForMerge() { isCollectable = false; }
    void Hide();
    void Show();
    ItemGrid* board() const;

private:
    friend class ItemGrid;
    void BeginVisualMove(float offsetLength, float offsetY, bool withTween, float speedMultiplier);
    void CheckMoveFinish();
    void FinishMove();
    void CacheSelf();

    float contentRotation_ = 0;
    engine::TweenHandle dropTween_;  // the first leg of a long fall
    bool moveFinished_ = true;
    uint32_t fallVisit_ = 0;  // the board's fall visit that last handled this piece
    uint32_t groupMark_ = 0;  // the board's group search that last took this piece in
};

// True when the set holds the piece.
bool Contains(const std::vector<Item*>& set, const Item* item);

}  // namespace Quorvel
