#pragma once
// The disco ball (types 11-16, one per block colour) and its combos with rockets (21-26) and bombs
// (27-32). Set off, it spins, throws a ray at every block of its colour and then blasts them all;
// in a combo it turns each of those blocks into a rocket or a bomb instead and sets them off one
// at a time. A disco piece is never reused: suspending it destroys its object.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/time/Task.h"
#include "game/board/pieces/Item_Special.h"

namespace Quorvel {

class EffectTimeline;

class Item_DiscoBall : public Item_Special {
public:
    static constexpr double kRayStartMs = 400;
    static constexpr double kRaySpacingMs = 60;
    static constexpr double kShakeDelaySeconds = 0.2;
    static constexpr double kShowMs = 1500;
    static constexpr double kFadeMs = 500;
    static constexpr double kReplaceMs = 500;
    static constexpr double kPlacedSpacingSeconds = 0.4;

    // A rocket or bomb the combo placed and has not yet seen explode.
    struct PlacedItem {
        engine::Ref<Item> item;
        bool unlocked = false;  // the ball has let go of its lock
    };

    engine::Ref<engine::Animator> animator;  // the spinning show, enabled when the ball goes off
    std::string linePrefab;                  // the ray template
    std::vector<PlacedItem> itemsToExplode;
    double lastItemExplodedTime = 0;  // game seconds

    // The colour block type this ball rays at.
    ItemType BlockColour() const;
    bool IsRocketCombo() const;
    bool IsBombCombo() const;

    // The base suspension, then the object is destroyed; a ball taken off the board while its
    // show runs (a merge swallowing a ball that was just set off) is destroyed by the show's end,
    // so the blocks it holds are still let go.
    void Suspend() override;
    // The base explosion; the first time, the show starts (the content stays in sight).
    void Explode() override;

    engine::Task<> ExplodeDiscoBall(bool forceLock);
    // Sets off the placed rockets or bombs one at a time, at least 0.4 s apart.
    engine::Task<> ExplodeItems();
    void OnItemExploded(Item* item);
    engine::Task<> ReplaceRocketBy(engine::Ref<Item> block);
    engine::Task<> ReplaceBombBy(engine::Ref<Item> block);

private:
    engine::Task<> BlastTargets(std::vector<engine::Ref<Item>> targets, EffectTimeline timeline);
    engine::Task<> ReplaceTargets(std::vector<engine::Ref<Item>> targets, EffectTimeline timeline);
    engine::Task<> Replace(engine::Ref<Item> block, ItemType (*choose)());
    std::vector<engine::Ref<Item>> TakeTargets();
    void ShowRay(Item& target);
    void EndShow();
    bool showRunning_ = false;
};

}  // namespace Quorvel
