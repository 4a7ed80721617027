#pragma once
// What a magician hat pulls out (a carrot, 50) and a potato farm gives up (a potato, 60): a goal
// piece that plays its entrance and collects itself when the entrance ends (the animation events
// "CollectCarrot" and "CollectPotato"). Neither takes a cell nor can be hit. Until it is
// collected it tells the match that the level still has work on its way, even when the hat or
// farm that made it is gone.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/board/Item.h"

namespace Quorvel {

class Item_SelfCollected : public Item, public engine::AnimationEventReceiver {
public:
    engine::Ref<engine::Animator> animator;

    static constexpr float kRise = 1.0f;
    static constexpr float kStartScale = 0.3f;
    static constexpr float kRiseSeconds = 0.35f;

    // Starts the entrance, on a fresh copy and on one back from the pool alike.
    void Init() override;
    bool HasPendingToEndGame() const override { return !isSuspended && !IsGone(); }

protected:
    virtual const char* IntroState() const = 0;
    // Leaves the board, which counts the piece for its goal.
    void Collect();
};

class Item_Carrot : public Item_SelfCollected {
public:
    static constexpr const char* kIntro = "CarrotIntro";
    void CollectCarrot() { Collect(); }
    bool OnAnimationEvent(const std::string& name) override;

protected:
    const char* IntroState() const override { return kIntro; }
};

class Item_Potato : public Item_SelfCollected {
public:
    static constexpr const char* kIntro = "PotatoIntro";
    void CollectPotato();
    bool OnAnimationEvent(const std::string& name) override;

protected:
    const char* IntroState() const override { return kIntro; }
};

}  // namespace Quorvel
