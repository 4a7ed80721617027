/*
 * Shows the level and crowns from before the last match, then moves them to the wallet's present
 * values. Start draws the remembered values at once; CheckForCrown waits a second and plays the
 * change, and the animation's particle event refreshes the arena and the caption. The statics are
 * the memory between visits: ShowCrowns writes lastCrown, while PlayCurrentLevel and PlayParticles
 * write lastLevel.
 */
#include "game/home/HomePlayButton.h"

#include "game/home/GameManager.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace {
int WalletValue(ResourceType type) {
    const ResourceManager* wallet = ResourceManager::Instance();
    return wallet ? wallet->GetResourceValue(type) : 0;
}
}  // namespace

void HomePlayButton::Init() {
    lastCrown = -1;
    isFirstTime = true;
    lastLevel = 0;
}

// Level 600 still reads "Level 600"; 601 and above read "Random Level".
std::string HomePlayButton::LevelText(int level) {
    return level <= kLastFixedLevel ? "Level " + std::to_string(level) : "Random Level";
}

std::shared_ptr<const engine::AnimatorController> HomePlayButton::CrownController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState({"NoCrown", 0.5f});
        // Without crowns the particles still burst: the event brings the caption to the new level.
        c->AddState({"NoCrownAnimated", 0.8f, false, {{0.5f, "PlayParticles"}}});
        c->AddState({"Crown_New", 0.8f, false, {{0.5f, "PlayParticles"}}});
        c->AddState({"Crown_New_New", 0.8f, false, {{0.5f, "PlayParticles"}}});
        c->AddState({"Crown_Last_New", 0.8f, false, {{0.5f, "PlayParticles"}}});
        return c;
    }();
    return controller;
}

void HomePlayButton::Start() {
    // Only a fresh start has nothing remembered, so old and new values are then the same.
    if (isFirstTime && lastCrown == -1) {
        lastLevel = WalletValue(ResourceType::CurrentLevel);
        lastCrown = WalletValue(ResourceType::Crown);
    }
    // An empty wallet overrides the remembered crowns, so crowns lost in a match are gone at once
    // instead of being animated away.
    PlayCrownAnimation(WalletValue(ResourceType::Crown) <= 0 ? 0 : lastCrown, false);
    if (GameButton* b = button.get(); b && b->label) b->label->text = LevelText(lastLevel);
    isFirstTime = false;
}

void HomePlayButton::PlayCrownAnimation(int crown, bool playAnimation) {
    if (playAnimation) StartRoutine(CrownAnimation(crown));
    else ShowCrowns(crown, false);
}

// lastCrown keeps the old count during the wait, which ShowCrowns needs to choose the state.
engine::Routine HomePlayButton::CrownAnimation(int crown) {
    // A routine of this button: a button destroyed during the wait ends it with no effect.
    co_await engine::WaitSeconds{1.0};
    ShowCrowns(crown, true);
}

void HomePlayButton::ShowCrowns(int crown, bool animated) {
    // The index is only compared, never used to reach into the array, so a count above 3 hides all
    // three pictures.
    auto only = [](std::array<engine::Ref<engine::GameObject>, 3>& pictures, int index) {
        for (int i = 0; i < 3; ++i)
            if (engine::GameObject* go = pictures[i].get()) go->SetActive(i == index);
    };
    std::string state;
    if (crown <= 0) {
        state = animated ? "NoCrownAnimated" : "NoCrown";
    } else if (lastCrown <= 0) {
        state = "Crown_New";
        only(newCrowns, crown - 1);
    } else {
        // With 1 crown remembered and 2 in the wallet, this picks Crown_Last_New, lastCrowns[0]
        // and newCrowns[1].
        state = lastCrown == crown ? "Crown_New_New" : "Crown_Last_New";
        only(lastCrowns, lastCrown - 1);
        only(newCrowns, crown - 1);
    }
    if (engine::Animator* a = animator.get()) a->Play(state, animated ? 0.f : 1.f);
    // Written last, because the choices above compare against the previous count.
    lastCrown = crown;
}

void HomePlayButton::CheckForCrown() { PlayCrownAnimation(WalletValue(ResourceType::Crown), true); }

void HomePlayButton::PlayParticles() {
    if (GameManager* home = GameManager::Instance()) home->RefershArena();
    for (engine::ParticleSystem* burst : {particles.get(), crownParticles.get()}) {
        if (!burst) continue;
        burst->Stop(true);
        burst->Play();
    }
    const int level = WalletValue(ResourceType::CurrentLevel);
    if (GameButton* b = button.get(); b && b->label) b->label->text = LevelText(level);
    lastLevel = level;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("crown_particle", 0.05f);
}

void HomePlayButton::PlayCurrentLevel() {
    // Remembered before the match: leaving at level 12 and winning, the next home shows "Level 12"
    // until the particles burst.
    lastLevel = WalletValue(ResourceType::CurrentLevel);
    if (GameManager* home = GameManager::Instance()) home->PlayCurrentLevel();
}

bool HomePlayButton::OnAnimationEvent(const std::string& name) {
    if (name != "PlayParticles") return false;
    PlayParticles();
    return true;
}

}  // namespace Quorvel
