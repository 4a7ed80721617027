#include "game/scenes/LoaderScene.h"

#include "engine/audio/AudioService.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameLoader.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/SaveProblemNotice.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

void BuildLoaderScene(engine::Scene& scene) {
    // First in wake order: every later service reads the save store as it wakes.
    scene.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
    // Shows the player what went wrong with the saved progress, once a scene has dialogs.
    scene.CreateObject("SaveProblemNotice").AddComponent<SaveProblemNotice>();
    scene.CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();
    // The sound facade with its audio service (no device: the recording null backend).
    scene.CreateObject("SoundManager")
        .AddComponent<SoundManager>()
        .SetAudioService(engine::AudioService::CreateDefault(&engine::PreferenceStore::Current()));

    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = SceneUi::kCoverColor;

    auto& starter = scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    starter.sceneName = "SplashScreen";
    starter.delay = 0.5f;
    starter.DisableLogging = false;
}

}  // namespace Quorvel
