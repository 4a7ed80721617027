#include "game/scenes/LoaderScene.h"

#include "engine/render/Camera.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameLoader.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"

namespace Quorvel {

void BuildLoaderScene(engine::Scene& scene) {
    // First in wake order: every later service reads the save store as it wakes.
    scene.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
    scene.CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();

    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = SceneUi::kCoverColor;

    auto& starter = scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    starter.sceneName = "SplashScreen";
    starter.delay = 0.5f;
    starter.DisableLogging = false;
}

}  // namespace Quorvel
