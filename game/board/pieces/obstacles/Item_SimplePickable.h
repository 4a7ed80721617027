#pragma once
// The base of every picked obstacle: a piece that never matches but is hit ("picked") when colour
// blocks touching it are collected. A tap blast or a merge picks a touching obstacle once, however
// many of its blocks touch it, unless the obstacle allows several picks per move; a disco ball
// picks it once per touching target. Any hit (a pick or a special's explosion) goes through
// Explode -> OnExplode -> OnExploded; a plain obstacle leaves the board with its first hit, the
// layered kinds override OnExplode to keep the piece until the last layer.
//
// Tapping an obstacle squashes it and is never a move.
//
// Note: OnExploded() below is the hit's last step and hides the base piece's OnExploded event; code
// that holds an Item_SimplePickable* and wants the event writes `Item::OnExploded`.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_SimplePickable : public Item, public engine::AnimationEventReceiver {
public:
    bool isListening = false;                      // subscribed to the board's onItemCollected
    ItemType PickOnlyBy = ItemType::None;          // template: the block type whose blasts pick it; None = any
    ItemType PickableOnlyBy = ItemType::None;      // working copy, reset at every Init
    engine::Ref<engine::Animator> introAnimator;   // entrance played when the template wakes
    engine::Ref<engine::Animator> placeIntroAnimator;  // entrance played by PlayIntro
    int64_t lastProcessedFrameNumber = -1;         // frame of the last pick by a blast or merge
    std::string explodeSoundName;                  // played when the obstacle goes; empty for none
    bool canBePickedMultiTimePerMove = false;      // template: lifts the once-per-move limit
    std::string placeIntroAnimationName;           // the state PlayIntro plays

    void OnDestroy() override;
    // Resets the pick state and starts listening; blasts of the frame the piece is made in cannot
    // pick it.
    void Init() override;
    // Stops listening first, then leaves the board.
    void Suspend() override;
    // A squash; never a move.
    bool OnClick() override;
    // The base hit: the explosion effect and hidden content, then OnExploded.
    void OnExplode() override;

    // The pick rule, run for every piece the board reports collected.
    virtual void onItemCollected(Item* item, ItemType collectedBy);
    virtual void OnPicked();
    // Plays the explode sound and takes the piece off the board.
    virtual void OnExploded();

    // Thrown balloons and other placed obstacles show their entrance.
    void PlayIntro();
    void IntroDone();
    void StopIntroAnimator();
    bool OnAnimationEvent(const std::string& name) override;

    // True when the cell (cx, cy) is one of the footprint's cells or next to one of them above,
    // below, left or right.
    bool Touches(int cx, int cy) const;

protected:
    // Steps 1-4 of the pick rule: a colour block of the right type, not held back by the
    // once-per-move limit, touching the footprint.
    bool Picks(const Item* item, ItemType collectedBy) const;
    // After a pick: a blast or a merge uses up this frame's pick.
    void NotePick(ItemType collectedBy);
    void StartListening();
    void StopListening();
    int64_t CurrentFrame() const;
    // The squash of a tap, on the content's scale only: a fall may still be settling the content's
    // position after the piece unlocked.
    void PlaySquash();

private:
    engine::Connection collectedConnection_;
};

}  // namespace Quorvel
