#include "game/scenes/MatchLoaderScene.h"

#include "engine/render/Camera.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameSceneLoaderTransition.h"

namespace Quorvel {

void BuildMatchLoaderScene(engine::Scene& scene) {
    // The old match is closed as the cover starts to fade in: what shows through is this backdrop.
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = SceneUi::kBackdrop;

    engine::GameObject& go = scene.CreateObject("GameSceneLoaderTransition");
    auto& transition = go.AddComponent<GameSceneLoaderTransition>();
    transition.currentSceneName = "MatchLoader";
    transition.nextSceneName = "MatchScene";
    SceneUi::BuildCover(go, transition, "Loading");
}

}  // namespace Quorvel
