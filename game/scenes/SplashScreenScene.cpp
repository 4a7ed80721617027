/*
 * Builds the scene out of a single object: a transition component that gets its scene names and
 * fade lengths here, then has its canvas, group and bar filled by BuildCover.
 */
#include "game/scenes/SplashScreenScene.h"

#include "game/scenes/SceneUi.h"
#include "game/shell/GameLoaderTransition.h"

namespace Quorvel {

void BuildSplashScreenScene(engine::Scene& scene) {
    engine::GameObject& go = scene.CreateObject("GameLoaderTransition");
    auto& transition = go.AddComponent<GameLoaderTransition>();
    transition.currentSceneName = "SplashScreen";
    transition.nextSceneName = "Main";
    transition.fadeInDuration = 1;
    transition.fadeOutDuration = 1;
    transition.NeedToBeDoneBeforeLoad = false;
    SceneUi::BuildCover(go, transition, "Loading");
}

}  // namespace Quorvel
