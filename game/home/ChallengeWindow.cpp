/*
 * Fills the challenge dialog from one challenge and keeps its countdown label running. Show stores
 * the challenge, writes the pictures, texts and progress, then hands the end time to the EndTime
 * setter, which restarts the Countdown routine. Countdown and GetReward work from the stored
 * challenge, so both do nothing useful until Show has set one. Collecting passes that challenge to
 * the producer and then closes the window.
 */
#include "game/home/ChallengeWindow.h"

#include <string>

#include "game/home/ChallengeCountdown.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Window.h"

namespace Quorvel {

using CT = ChallengeProducer::ChallengeType;

namespace {

struct Wording {
    const char* first;
    const char* second;
    const char* title;
};

// The required value goes between first and second, so a BombChallenge of 5 starts "Create 5
// Bomb"; the spaces inside the pieces keep the number apart. Types without a case,
// VictoryChallenge among them, get the win wording.
Wording WordingOf(CT type) {
    switch (type) {
        case CT::MissleChallenge: return {"Create ", " Rocket and the prize belew", "Rocket challenge"};
        case CT::BombChallenge: return {"Create ", " Bomb and the prize belew", "Bomb challenge"};
        case CT::DiscoBallChallenge: return {"Create ", " Disco ball and the prize belew", "Disco ball challenge"};
        case CT::ThreeStarChallenge: return {"Win ", " Levels with 3 stars and the prize belew", "3 Start challenge"};
        default: return {"Win ", " Levels and the prize belew", "Win challenge"};
    }
}

}  // namespace

void ChallengeWindow::Show(ChallengeProducer::Challenge shown) {
    // A null challenge replaces the old one too: the widgets keep what they showed, but a
    // Countdown still running ends at its next check.
    challenge = std::move(shown);
    if (!challenge) return;
    const ChallengeProducer::ChallengeInfo& c = *challenge;
    const engine::Sprite* family = c.Type == CT::MissleChallenge      ? MissleIcon
                                   : c.Type == CT::BombChallenge      ? BombIcon
                                   : c.Type == CT::DiscoBallChallenge ? DiscoBallIcon
                                   : c.Type == CT::ThreeStarChallenge ? ThreeStarIcon
                                                                      : VictoryIcon;
    if (engine::Image* icon = RequiredIcon.get()) icon->sprite = family;
    if (engine::Image* icon = BigRequiredIcon.get()) icon->sprite = family;
    const Wording words = WordingOf(c.Type);
    if (engine::Label* desc = DescText.get()) desc->text = words.first + std::to_string(c.RequiredValue) + words.second;
    // The title label belongs to the surrounding window, not to this content, so it is set only
    // when that window is a TitledWindow.
    if (auto* titled = dynamic_cast<TitledWindow*>(window.get()))
        if (engine::Label* title = titled->BuildingTitleLabel.get()) title->text = words.title;

    const engine::Sprite* prize = nullptr;
    switch (c.PrizeType) {
        case ResourceType::Coin: prize = CoinIcon; break;
        case ResourceType::Missle: prize = MissleIcon; break;
        case ResourceType::Bomb: prize = BombIcon; break;
        case ResourceType::DiscoBall: prize = DiscoBallIcon; break;
        case ResourceType::Hammer: prize = HammerIcon; break;
        case ResourceType::BoxingGlove: prize = BoxingGloveIcon; break;
        case ResourceType::Anvil: prize = AnvilIcon; break;
        case ResourceType::Dice: prize = DiceIcon; break;
        default: break;  // the picture stays as it is
    }
    if (engine::Image* icon = PrizeIcon.get(); icon && prize) icon->sprite = prize;
    if (engine::Label* value = PrizeValue.get()) value->text = std::to_string(c.PrizeValue);
    if (AnimatedProgressBox* bar = ProgressBox.get()) {
        bar->currentMax(static_cast<float>(c.RequiredValue));
        bar->value(static_cast<float>(c.Value));
    }
    // One flag drives both containers, so the collect button and the progress bar are never
    // switched on together.
    const bool complete = c.IsComplete();
    if (engine::GameObject* receive = RecieveButtonContainer.get()) receive->SetActive(complete);
    if (engine::GameObject* progress = ProgressContainer.get()) progress->SetActive(!complete);
    EndTime(c.EndTime);
}

void ChallengeWindow::EndTime(int64_t endTime) {
    // An unchanged time leaves a running Countdown alone; it rereads the challenge on each pass,
    // so it needs no restart.
    if (endTime == _EndTime) return;
    _EndTime = endTime;
    // The old routine must stop first, or two of them would write the same label.
    StopAllRoutines();
    StartRoutine(Countdown());
}

engine::Routine ChallengeWindow::Countdown() {
    while (true) {
        // The challenge can be replaced during a wait, so it is checked again on each pass.
        if (!challenge) co_return;
        const auto tick = ChallengeCountdown::At(*challenge, _EndTime, SharedFunc::GetCurrentUnixTimestampMillis());
        if (engine::Label* text = TimeText.get()) text->text = tick.label;
        // Without a positive wait the routine still gives up one frame; otherwise the loop could
        // spin without ever returning control.
        if (tick.waitSeconds > 0) co_await engine::WaitSeconds{tick.waitSeconds};
        else co_await engine::WaitFrame{};
        // Tested after the label is written, so the ended text is shown before the routine stops.
        if (tick.ended) co_return;
    }
}

void ChallengeWindow::GetReward() {
    // With no producer or no challenge nothing is collected, yet the window still closes.
    if (ChallengeProducer* producer = ChallengeProducer::Instance(); producer && challenge)
        producer->GetChallengeReward(challenge);
    CloseWindow();
}

void ChallengeWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
