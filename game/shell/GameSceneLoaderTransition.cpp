/*
 * Starts its switch unprompted: Start clears the cover and launches Switch, which loads while the
 * fade-in runs and leaves the unload and its own destruction to the fade-out's callback.
 */
#include "game/shell/GameSceneLoaderTransition.h"

#include "engine/core/World.h"

namespace Quorvel {

void GameSceneLoaderTransition::Awake() { world().scenes().DontDestroyOnLoad(gameObject()); }

void GameSceneLoaderTransition::Start() {
    SetCoverAlpha(0);
    StartRoutine(Switch());
}

engine::Routine GameSceneLoaderTransition::Switch() {
    FadeCover(1, fadeInDuration, nullptr);
    co_await LoadBehindCover([this] { Finish(); });
    if (loadFailed()) {
        // Stay in the current scene rather than hold the player behind a cover forever.
        gameObject().Destroy();
        co_return;
    }

    // The callback runs after this routine has ended, so it carries its own Ref and a copy of the
    // scene name.
    engine::Ref<engine::GameObject> self(&gameObject());
    const std::string leaving = currentSceneName;
    FadeCover(0, fadeOutDuration, [self, leaving] {
        if (!self) return;
        engine::World::Current().scenes().UnloadSceneAsync(leaving);
        self->Destroy();
    });
}

}  // namespace Quorvel
