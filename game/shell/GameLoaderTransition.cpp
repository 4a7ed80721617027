/*
 * Runs the whole switch as one routine, Switch, started once the cover is clear. It awaits
 * fade-in, gate, load and fade-out in turn, so unlike a fire-and-forget fade no step overlaps the
 * next.
 */
#include "game/shell/GameLoaderTransition.h"

#include "engine/core/World.h"
#include "game/shell/StartupGate.h"

namespace Quorvel {

void GameLoaderTransition::Awake() { world().scenes().DontDestroyOnLoad(gameObject()); }

void GameLoaderTransition::Start() {
    SetCoverAlpha(0);
    StartRoutine(Switch());
}

engine::Routine GameLoaderTransition::FadeRealTime(engine::Ref<engine::CanvasGroup> group, float alpha,
                                                   float duration) {
    if (!group) co_return;
    if (duration <= 0) {
        group->alpha = alpha;
        co_return;
    }
    const float start = group->alpha;
    double elapsed = 0;
    for (;;) {
        co_await engine::WaitFrame{};
        // The group can be destroyed while the routine sleeps, so the Ref is tested again after
        // each frame.
        if (!group) co_return;
        elapsed += engine::World::Current().time().unscaledDeltaTime();
        // The tolerance keeps a sum that rounding left just short of duration from costing one
        // more frame.
        if (elapsed >= duration - engine::Time::kEpsilon) {
            group->alpha = alpha;
            co_return;
        }
        // From 0 to 1 over 0.5 s, an elapsed 0.125 s gives an alpha of 0.25.
        group->alpha = start + (alpha - start) * static_cast<float>(elapsed / duration);
    }
}

engine::Routine GameLoaderTransition::Switch() {
    co_await engine::WaitRealSeconds{kFadeDelay};
    co_await FadeRealTime(canvasGroup, 1, fadeInDuration);
    co_await StartupGate::WaitUntilReady();

    co_await LoadBehindCover([this] { Finish(); });
    // A failed load ends here, before the unload, so the current scene stays.
    if (loadFailed()) {
        gameObject().Destroy();
        co_return;
    }

    co_await engine::WaitRealSeconds{kFadeDelay};
    co_await FadeRealTime(canvasGroup, 0, fadeOutDuration);
    world().scenes().UnloadSceneAsync(currentSceneName);
    gameObject().Destroy();
}

}  // namespace Quorvel
