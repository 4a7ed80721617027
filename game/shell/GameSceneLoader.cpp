/*
 * Performs a single covered switch on request. LoadScene validates the name, marks the loader as
 * switching and starts Switch, which loads behind the bar, unloads the old scene and fades out.
 * The switching flag is never cleared, so it blocks a second request and also tells
 * OnSceneUnloaded to ignore the unload that Switch itself causes.
 */
#include "game/shell/GameSceneLoader.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/HomeControllerHooks.h"

namespace Quorvel {

void GameSceneLoader::Awake() {
    world().scenes().DontDestroyOnLoad(gameObject());
    unloadedConnection_ = world().scenes().sceneUnloaded.Connect([this](engine::Scene* s) { OnSceneUnloaded(s); });
}

void GameSceneLoader::Start() {
    // Until a switch starts, the cover is clear; its fade-in reads the alpha as it begins.
    if (!isSwitching()) SetCoverAlpha(0);
}

void GameSceneLoader::LoadScene(const std::string& sceneName) {
    if (isSwitching()) {
        engine::Log::Warning("[SceneLoader] \"" + currentSceneName + "\" is already switching to \"" + nextSceneName +
                             "\"; LoadScene(\"" + sceneName + "\") ignored");
        return;
    }
    // Checked before any state changes, so after a refused name the loader can still take another
    // request.
    if (!world().scenes().IsRegistered(sceneName)) {
        engine::Log::Error("[SceneLoader] no scene named \"" + sceneName + "\" is built in; staying in \"" +
                           currentSceneName + "\"");
        return;
    }
    nextSceneName = sceneName;
    isArenaRefreshed = false;
    if (engine::Canvas* cover = canvas.get()) cover->gameObject().SetActive(true);
    switching_ = true;
    StartRoutine(Switch());
}

engine::Routine GameSceneLoader::Switch() {
    // The fade-in is not awaited; loading starts alongside it.
    FadeCover(1, fadeInDuration, nullptr);
    co_await LoadBehindBar([this](float p) { RefreshArenaOnce(p); });
    if (loadFailed()) {
        gameObject().Destroy();
        co_return;
    }

    // The load may finish before the fade-in does, so the cover is made opaque before the old
    // scene is taken away.
    SetCoverAlpha(1);
    // The handle is kept for the wait below, where a null one counts as done and only the bar is
    // waited for.
    unload_ = world().scenes().UnloadSceneAsync(currentSceneName);
    while (!BarShowsFull() || (unload_ && !unload_->isDone())) co_await engine::WaitEndOfFrame{};

    engine::Ref<engine::GameObject> self(&gameObject());
    FadeCover(0, fadeOutDuration, [self] {
        if (self) self->Destroy();
    });
}

void GameSceneLoader::RefreshArenaOnce(float progress) {
    // Progress 0.89 does nothing; the first report of 0.9 or more passes, and the flag stops later
    // ones.
    if (progress < 0.9f || nextSceneName == kHomeSceneName || isArenaRefreshed) return;
    // Set before the hook is tried, so a missing or refusing hook is logged once per switch, not
    // at every report.
    isArenaRefreshed = true;
    if (!HomeControllerHooks::RefershArena || !HomeControllerHooks::RefershArena())
        engine::Log::Info("[SceneLoader] no home controller registered; arena refresh skipped");
}

void GameSceneLoader::OnSceneUnloaded(engine::Scene* scene) {
    // The scene this loader would have left is gone without it: it has nothing left to switch.
    if (!isSwitching() && !IsDestroying() && scene->name() == currentSceneName) gameObject().Destroy();
}

}  // namespace Quorvel
