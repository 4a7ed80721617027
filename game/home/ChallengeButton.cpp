/*
 * Runs a challenge's button on the home screen. SetInfo stores the record, and a changed end time
 * starts a routine that redraws label and background until the end is reached. The routine takes
 * what it shows from ChallengeCountdown and reads the record again on each pass. The bomb variant
 * routes timed events of its looping animation to a shake and an explosion.
 */
#include "game/home/ChallengeButton.h"

#include "engine/tween/Tweens.h"
#include "game/home/ChallengeCountdown.h"
#include "game/home/ChallengeWindow.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

void ChallengeButton::SetInfo(ChallengeProducer::Challenge info) {
    // Stored before the end time is set, because the countdown started there reads the record and
    // quits when it is null.
    challengeInfo = std::move(info);
    if (challengeInfo) EndTime(challengeInfo->EndTime);
}

void ChallengeButton::EndTime(int64_t endTime) {
    // With an unchanged end the running routine carries on and picks up a newly set record at its
    // next tick.
    if (endTime == _EndTime) return;
    _EndTime = endTime;
    // The old loop must stop first, or two would write the same label.
    StopAllRoutines();
    StartRoutine(Countdown());
}

void ChallengeButton::OnDisable() {
    // Hiding the button ends its countdown; the container hides every button on each refresh, so
    // the end is forgotten and the next SetInfo starts the countdown again.
    _EndTime = 0;
}

engine::Routine ChallengeButton::Countdown() {
    while (true) {
        if (!challengeInfo) co_return;
        const auto tick = ChallengeCountdown::At(*challengeInfo, _EndTime, SharedFunc::GetCurrentUnixTimestampMillis());
        if (engine::Image* bg = TimeContainerBG.get()) {
            using BG = ChallengeCountdown::TimeBG;
            bg->sprite = tick.background == BG::Normal   ? TimeBG_Normal
                         : tick.background == BG::Active ? TimeBG_Active
                                                         : TimeBG_Expired;
        }
        if (engine::Label* text = TimeText.get()) text->text = tick.label;
        if (tick.waitSeconds > 0) co_await engine::WaitSeconds{tick.waitSeconds};
        else co_await engine::WaitFrame{};
        // Tested after drawing, so the closing "Finished" is shown before the routine ends.
        if (tick.ended) co_return;
    }
}

void ChallengeButton::OpenChallenge() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !challengeInfo) return;
    Window* shell = windows->CreateWindow(ChallengeWindow::kName);
    if (auto* dialog = shell ? dynamic_cast<ChallengeWindow*>(shell->Content.get()) : nullptr) dialog->Show(challengeInfo);
}

std::shared_ptr<const engine::AnimatorController> BombChallengeButton::BombController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // The explosion event at 4 comes 1 after the shake event at 3, matching the shake's length
        // of 1 in ShakeBomb.
        c->AddState({"Idle", 6.0f, true, {{3.0f, "ShakeBomb"}, {4.0f, "ExplodeBomb"}}});
        return c;
    }();
    return controller;
}

bool BombChallengeButton::OnAnimationEvent(const std::string& name) {
    if (name == "ShakeBomb") ShakeBomb();
    else if (name == "ExplodeBomb") ExplodeBomb();
    else return false;
    return true;
}

void BombChallengeButton::ShakeBomb() {
    if (engine::GameObject* bomb = bombTransform.get())
        engine::tween::DoShakePosition(bomb->transform(), 1, 6, 20, 90, false);
}

void BombChallengeButton::ExplodeBomb() {
    if (engine::GameObject* explode = explodeObject.get()) explode->SetActive(true);
    for (const auto& ref : explodeParticles)
        if (engine::ParticleSystem* particles = ref.get()) {
            // The idle loops, so the particles are stopped before each new burst.
            particles->Stop(true);
            particles->Play();
        }
}

}  // namespace Quorvel
