/*
 * Pays out a won level and then plays its result display. Show lets only its first call through,
 * runs ApplyRewards before it touches the labels and pictures, and starts a delayed animation for
 * each earned star; when a star lands, PlayStarParticles fires the burst with the same index. The
 * tween callbacks hold Refs and test them before use, because their targets may be gone by the
 * time a delay ends. Closing the dialog leaves through the scene loader of the current match.
 */
#include "game/match/dialogs/MatchVictoryWindow.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/display/GoalItem.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

namespace {

constexpr float kSoundInterval = 0.05f;
constexpr float kBurstSeconds = 0.45f;

}  // namespace

// Without a wallet nothing is paid and the cloud save is skipped as well.
void MatchVictoryWindow::ApplyRewards(const ItemGrid* grid, int level, int starCount) {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) {
        engine::Log::Error("No wallet to give the win's rewards to");
        return;
    }
    {
        // One write for the whole win: a kill between its changes would leave the heart and the
        // stars given back with the level still to play, so winning it again would pay twice.
        PlayerPrefsHelper::Batch win;
        // Only the heart this match's start took comes back, and not while unlimited hearts last.
        if (GameMatch::heartTaken && !GameMatch::HasUnlimitedHearts(SharedFunc::GetCurrentUnixTimestampMillis())) {
            wallet->IncResourceValue(ResourceType::Heart, 1);
            // Cleared so that a second call cannot give the same heart back again.
            GameMatch::heartTaken = false;
        }
        if (starCount > 0) wallet->IncResourceValue(ResourceType::Star, starCount);
        // The crowns parked for the match return first, then the streak grows by one up to three.
        // Parked 0 only adds one and gives 1; parked 2 is set to 2 and raised to 3; parked 3 is
        // set to 3 and stays there. Below the activation level crowns are left alone.
        if (level >= Game_Config::CrownActiveLevel) {
            const int parked = GameMatch::lastCrown;
            if (parked > 0) wallet->SetResourceValue(ResourceType::Crown, parked);
            if (parked <= 2) wallet->IncResourceValue(ResourceType::Crown, 1);
        }
        // The level stays at the last file: there is nothing further to play.
        const size_t files = grid ? grid->levels.size() : 0;
        // Levels count from 1: with 10 files, winning level 9 moves on to 10, and winning level 10
        // stays at 10. Without a grid the file count is 0, so the level does not advance.
        if (level >= 0 && static_cast<size_t>(level) < files) wallet->IncResourceValue(ResourceType::CurrentLevel, 1);
    }
    // Called after the batch has gone out of scope, so the save follows the completed write
    // instead of falling inside it.
    if (CloudSaveHooks::SaveNow) CloudSaveHooks::SaveNow("level_completed");
}

void MatchVictoryWindow::Show(ItemGrid* grid, int level, int starCount, const std::vector<ItemType>& goals, int point) {
    if (shown_) return;
    // Set before the payout, so a repeated call returns above and cannot pay twice.
    shown_ = true;
    ApplyRewards(grid, level, starCount);

    if (engine::Label* title = TitleLabel.get())
        title->text = level <= 600 ? "Level  " + std::to_string(level) : "Random Level";
    // Clamped to the number of star pictures, which keeps the index in ShowStar in range; the
    // wallet received the unclamped count.
    for (int k = 1; k <= std::min(starCount, static_cast<int>(stars.size())); ++k) ShowStar(k);

    if (engine::GameObject* container = goalItemContainer.get()) {
        for (ItemType type : goals) {
            engine::GameObject* made = world().templates().Instantiate(goalItemPrefab, container);
            GoalItem* goal = made ? made->GetComponent<GoalItem>() : nullptr;
            if (!goal) {
                engine::Log::Error("Goal icon template \"" + goalItemPrefab + "\" made no goal icon");
                continue;
            }
            goal->grid = grid;
            made->transform().setLocalScale({1, 1, 1});
            goal->goalType(type);
            if (engine::Image* tick = goal->CheckImage.get()) tick->gameObject().SetActive(true);
            if (engine::Label* count = goal->CountLabel.get()) count->gameObject().SetActive(false);
        }
    }
    if (engine::Label* label = PointText.get()) label->text = std::to_string(point);
}

void MatchVictoryWindow::ShowStar(int k) {
    engine::Image* star = stars[k - 1].get();
    if (!star) return;
    star->gameObject().SetActive(true);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayOneShotDelayed("star_collect_" + std::to_string(k), 0.3f * k + 0.38f, kSoundInterval);
    const engine::Ref<engine::Object> target(star);
    if (auto* rect = star->gameObject().GetComponent<engine::RectTransform>()) {
        engine::Ref<engine::RectTransform> r(rect);
        engine::tween::To<float>([r] { return r ? r->anchoredPosition().y : 0.f; },
                                 [r](float y) {
                                     if (r) r->setAnchoredPosition({r->anchoredPosition().x, y});
                                 },
                                 0.f, 0.5f)
            .SetDelay(0.3f * k)
            .SetEase(engine::Ease::InExpo)
            .SetTarget(target)
            .OnComplete([self = engine::Ref<MatchVictoryWindow>(this), k] {
                if (self) self->PlayStarParticles(k - 1);
            });
    }
    // Made transparent right away: the star is already active, and without this it would stand
    // visible at its template position until the delayed fade begins.
    star->color = engine::Color{1, 1, 1, 0};
    engine::Ref<engine::Image> s(star);
    engine::tween::To<float>([s] { return s ? s->color.a : 1.f; },
                             [s](float a) {
                                 if (s) s->color.a = a;
                             },
                             1.f, 0.1f)
        .SetDelay(0.2f * k)
        .SetTarget(target);
}

void MatchVictoryWindow::PlayStarParticles(int index) {
    engine::Image* burst = starParticles[index].get();
    if (!burst) return;
    burst->gameObject().SetActive(true);
    // Scale and alpha are put back to their start values before the tweens run. The burst then
    // grows from 0.4 to 1.6 while it fades from 1 to 0 over the same time, and is switched off
    // when the fade completes.
    burst->transform().setLocalScale({0.4f, 0.4f, 1});
    burst->color.a = 1;
    engine::tween::DoScale(burst->transform(), engine::Vec3{1.6f, 1.6f, 1}, kBurstSeconds).SetEase(engine::Ease::OutCubic);
    engine::Ref<engine::Image> b(burst);
    engine::tween::To<float>([b] { return b ? b->color.a : 0.f; },
                             [b](float a) {
                                 if (b) b->color.a = a;
                             },
                             0.f, kBurstSeconds)
        .SetTarget(engine::Ref<engine::Object>(burst))
        .OnComplete([b] {
            if (b) b->gameObject().SetActive(false);
        });
}

void MatchVictoryWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

void MatchVictoryWindow::WindowClosed() {
    GameMatch* match = GameMatch::Instance();
    if (GameSceneLoader* loader = match ? match->gameSceneLoader.get() : nullptr) {
        loader->LoadScene(GameSceneLoader::kHomeSceneName);
        return;
    }
    engine::Log::Error("No scene switcher to leave the match with");
}

}  // namespace Quorvel
