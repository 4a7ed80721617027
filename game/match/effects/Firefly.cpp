/*
 * Runs the mascot's moods as a small state machine. Status holds the current mood or pose, the
 * animator's bools show it, and two endless routines add blinks and short poses. A mood call
 * restarts the routines before it changes Status and the bools, so a pose under way cannot
 * overwrite the new mood. Once the exit begins, mood calls are ignored.
 */
#include "game/match/effects/Firefly.h"

#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace {

constexpr float kSoundInterval = 0.05f;
// Shared by all mascots and advanced by each Awake.
uint32_t nextSeed = 0x9e3779b9u;

}  // namespace

void Firefly::Awake() {
    // Unsigned wraparound is intended here. The seed set next replaces one given before Awake.
    nextSeed = nextSeed * 1664525u + 1013904223u;
    SetRandomSeed(nextSeed);
    if (!animator) animator = GetComponent<engine::Animator>();
}

void Firefly::Start() {
    // An exit asked for before Start must not have its timers brought back.
    if (!movingOut_) RestartTimers();
}

// An xorshift step; its state must not be zero or it would stay zero, hence the 1 in
// SetRandomSeed. The upper 24 bits make a fraction below 1 that a float holds exactly: a fraction
// of 0.5 turns 1.5 to 5 into 3.25. Rounding in the last sum can still give `hi` itself.
float Firefly::RandomRange(float lo, float hi) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    const float unit = static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * unit;
}

int Firefly::RandomRange(int lo, int hi) {
    // An empty range gives `lo`; the last line keeps `hi` out even if float rounding reaches it.
    if (hi <= lo) return lo;
    const int n = lo + static_cast<int>(RandomRange(0.0f, static_cast<float>(hi - lo)));
    return n < hi ? n : hi - 1;
}

void Firefly::SetBool(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void Firefly::SetMood(bool headDown, bool lookAround, bool mouthClose, bool sad, bool scared) {
    SetBool("HeadDown", headDown);
    SetBool("LookAround", lookAround);
    SetBool("MouthClose", mouthClose);
    SetBool("Sad", sad);
    SetBool("Scared", scared);
}

void Firefly::Stop() {
    // Ends a pose in progress too, without its closing steps: its bool stays set and Status keeps
    // the pose until the caller sets both.
    StopAllRoutines();
    blinkTimer_ = {};
    statusTimer_ = {};
}

void Firefly::RestartTimers() {
    Stop();
    blinkTimer_ = StartRoutine(BlinkTimer());
    statusTimer_ = StartRoutine(StatusTimer());
}

// ---------------------------------------------------------------- moods

void Firefly::MakeHimScared() {
    // Asking again for the same mood leaves the timers running instead of starting their waits
    // over.
    if (movingOut_ || Status == StatusEnum::Scared) return;
    RestartTimers();
    Status = StatusEnum::Scared;
    SetMood(false, false, false, false, true);
}

void Firefly::MakeHimSad() {
    // The head-down pose counts as sad, so it is not cut short.
    if (movingOut_ || Status == StatusEnum::Sad || Status == StatusEnum::SadHeadDown) return;
    RestartTimers();
    Status = StatusEnum::Sad;
    SetMood(false, false, false, true, false);
}

void Firefly::MakeHimHappy() {
    if (movingOut_) return;
    // Only a bad mood is lifted; an idle pose plays on undisturbed.
    if (Status != StatusEnum::Sad && Status != StatusEnum::SadHeadDown && Status != StatusEnum::Scared) return;
    RestartTimers();
    Status = StatusEnum::Idle;
    SetMood(false, false, false, false, false);
}

void Firefly::PlayMoveOut() {
    // Status stays as it was; nothing changes the mascot any more.
    movingOut_ = true;
    Stop();
    SetMood(false, false, false, false, false);
    SetBool("MoveOut", true);
}

void Firefly::PlayHappySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("firefly_happy", kSoundInterval);
}

// Returns true only for the two events handled here.
bool Firefly::OnAnimationEvent(const std::string& name) {
    if (name == "OnMoveOutPlayed") {
        OnMoveOutPlayed();
        return true;
    }
    if (name == "PlayHappySound") {
        PlayHappySound();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- timers

engine::Routine Firefly::BlinkTimer() {
    for (;;) {
        // A new wait is drawn for each blink, and the mascot blinks in any mood.
        co_await engine::WaitSeconds{RandomRange(1.5f, 5.0f)};
        if (engine::Animator* a = animator.get()) a->SetTrigger("Blink");
    }
}

engine::Routine Firefly::StatusTimer() {
    for (;;) {
        co_await engine::WaitSeconds{RandomRange(3.0f, 6.0f)};
        if (Status == StatusEnum::Idle) {
            // Idle is 0, so adding 1, 2 or 3 picks one of the three idle poses; a draw of 3 gives
            // MouthClosed, the default case below. Awaiting the pose keeps another from starting
            // before it ends.
            Status = static_cast<StatusEnum>(static_cast<int>(Status) + RandomRange(1, 4));
            switch (Status) {
                case StatusEnum::HeadDown: co_await PoseTimer("HeadDown"); break;
                case StatusEnum::LookAround: co_await PoseTimer("LookAround"); break;
                default: co_await PoseTimer("MouthClose"); break;
            }
        } else if (Status == StatusEnum::Sad) {
            // The draw is 0 to 99, so 51 to 99 lowers the head: 49 times in 100. Otherwise the
            // mascot waits for another round.
            if (RandomRange(0, 100) >= 51) {
                Status = StatusEnum::SadHeadDown;
                co_await SadPoseTimer();
            }
        }
    }
}

engine::Routine Firefly::PoseTimer(const char* parameter) {
    SetBool(parameter, true);
    co_await engine::WaitSeconds{RandomRange(2.0f, 5.0f)};
    SetBool(parameter, false);
    // Back to Idle, which lets the status timer choose a pose again.
    Status = StatusEnum::Idle;
}

engine::Routine Firefly::SadPoseTimer() {
    SetBool("HeadDown", true);
    co_await engine::WaitSeconds{RandomRange(2.0f, 5.0f)};
    SetBool("HeadDown", false);
    // Returns to Sad, not Idle: the pose ends but the mood remains.
    Status = StatusEnum::Sad;
}

}  // namespace Quorvel
