#include "game/scenes/MatchScene.h"

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"

namespace Quorvel {

void BuildMatchScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = SceneUi::kBackdrop;
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();

    // The scene's dialogs open over everything but the switch cover.
    ShellTemplates::BuildDialogLayer(scene.CreateObject("WindowManager"),
                                     {{"ErrorWindow", ShellTemplates::kErrorWindow}}, SceneUi::kDialogSortingOrder);

    engine::GameObject& loaderObject = scene.CreateObject("GameSceneLoader");
    auto& loader = loaderObject.AddComponent<GameSceneLoader>();
    loader.currentSceneName = "MatchScene";
    SceneUi::BuildCover(loaderObject, loader, "Loading").SetActive(false);

    engine::GameObject& screen = scene.CreateObject("Match");
    SceneUi::MakeCanvas(screen, 0);
    SceneUi::AddImage(SceneUi::FullScreenChild(screen, "Background"), "white", SceneUi::kBackdrop);
    int32_t level = 1;
    if (ResourceManager* wallet = ResourceManager::Instance())
        level = std::max(1, wallet->GetResourceValue(ResourceType::CurrentLevel));
    SceneUi::AddLabel(screen, "Title", "Level " + std::to_string(level), 110, {1000, 170}, {0, 520}, true);
    SceneUi::AddLabel(screen, "Note", "The board is not built yet.", 52, {1000, 90}, {0, 300});

    engine::Button& home = SceneUi::AddButton(screen, "Home", "Home", "button_blue", {520, 170}, {0, -300});
    engine::Ref<GameSceneLoader> switcher(&loader);
    home.onClick.Connect(&home, [switcher] {
        if (switcher) switcher->LoadScene("Main");
    });
    engine::Button& again = SceneUi::AddButton(screen, "TryAgain", "Try again", "button_grey", {520, 170}, {0, -520});
    again.onClick.Connect(&again, [] { SceneLoader::LoadScene("MatchLoader"); });
}

}  // namespace Quorvel
