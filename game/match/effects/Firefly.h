#pragma once
// The mascot beside the board. It idles, blinks and strikes small poses on its own timers, turns
// scared when the moves run low, sad when they run out and happy again when moves are added or
// the level is won; at the end of a won level it leaves the screen, and its exit animation tells
// the victory sequence when it is gone (OnMoveOutPlayed).
//
// The timers are step routines of the mascot, so they end with it. They draw from the mascot's
// own generator: a blink must never take a random draw the board was going to make.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class Firefly : public engine::Component, public engine::AnimationEventReceiver {
public:
    enum class StatusEnum : int { Idle = 0, HeadDown = 1, LookAround = 2, MouthClosed = 3, Sad = 4, SadHeadDown = 5, Scared = 6 };

    // Bools "HeadDown", "LookAround", "MouthClose", "Sad", "Scared", "MoveOut"; trigger "Blink".
    engine::Ref<engine::Animator> animator;
    StatusEnum Status = StatusEnum::Idle;
    bool moveOutPlayed = false;

    // Mood changes asked for by the match.
    void MakeHimScared();
    void MakeHimSad();
    void MakeHimHappy();
    // Leaves the screen; the timers stop for good and the moods no longer change.
    void PlayMoveOut();
    bool IsMoveOutPlayed() const { return moveOutPlayed; }
    // Stops every timer of the mascot.
    void Stop();

    // Animation events: the exit has played; the happy clip's cheer.
    void OnMoveOutPlayed() { moveOutPlayed = true; }
    void PlayHappySound();
    bool OnAnimationEvent(const std::string& name) override;

    // The running timers (empty ids when stopped), so a restart can be told from a kept timer.
    engine::RoutineId blinkTimer() const { return blinkTimer_; }
    engine::RoutineId statusTimer() const { return statusTimer_; }
    bool isMovingOut() const { return movingOut_; }
    // Replaces the seed of the mascot's generator (each mascot gets its own by default).
    void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

    void Awake() override;
    void Start() override;

private:
    void RestartTimers();
    // Sets the five mood bools at once ("MoveOut" is left alone).
    void SetMood(bool headDown, bool lookAround, bool mouthClose, bool sad, bool scared);
    void SetBool(const char* name, bool value);
    engine::Routine BlinkTimer();
    engine::Routine StatusTimer();
    engine::Routine PoseTimer(const char* parameter);
    engine::Routine SadPoseTimer();
    float RandomRange(float lo, float hi);
    int RandomRange(int lo, int hi);  // [lo, hi)

    engine::RoutineId blinkTimer_, statusTimer_;
    bool movingOut_ = false;
    uint32_t rng_ = 1;
};

}  // namespace Quorvel
