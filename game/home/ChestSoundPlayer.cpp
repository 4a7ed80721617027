/*
 * Turns timed events of the chest animations into sounds. ChestController builds the timeline,
 * whose events carry names, and OnAnimationEvent maps those names back to the play methods, so the
 * strings in both places must match exactly.
 */
#include "game/home/ChestSoundPlayer.h"

#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace {
// Without a sound manager the sound is simply skipped.
void Play(const char* key) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(key, ChestSoundPlayer::kMinInterval);
}
}  // namespace

std::shared_ptr<const engine::AnimatorController> ChestSoundPlayer::ChestController() {
    // Built on the first call and then shared as const by every chest.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        const std::vector<engine::AnimationEvent> events = {{0.05f, "PlayChestDropSound"},
                                                            {0.35f, "PlayCardThrowSound"},
                                                            {0.6f, "PlayCardFlipSound"},
                                                            {0.85f, "PlayCardLandSound"}};
        c->AddState({"Idle", 0.1f});
        // Both states take the same events, all of which fall within their length of 1.0.
        // ChestOpenWindow::Start plays them by these names.
        c->AddState({"ChestDrop_Levels", 1.0f, false, events});
        c->AddState({"ChestDrop_Stars", 1.0f, false, events});
        return c;
    }();
    return controller;
}

void ChestSoundPlayer::PlayChestDropSound() { Play("chest_fly"); }
void ChestSoundPlayer::PlayCardThrowSound() { Play("card_fly"); }
void ChestSoundPlayer::PlayCardFlipSound() {
    Play("card_turn");
    Play("achieve");
}
void ChestSoundPlayer::PlayCardLandSound() { Play("card_land"); }

bool ChestSoundPlayer::OnAnimationEvent(const std::string& name) {
    if (name == "PlayChestDropSound") PlayChestDropSound();
    else if (name == "PlayCardThrowSound") PlayCardThrowSound();
    else if (name == "PlayCardFlipSound") PlayCardFlipSound();
    else if (name == "PlayCardLandSound") PlayCardLandSound();
    else return false;
    // True reports the event as handled; an unknown name has already returned false.
    return true;
}

}  // namespace Quorvel
