#include "game/scenes/MatchScene.h"

#include <algorithm>
#include <string>

#include "game/scenes/SceneUi.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"

namespace Quorvel {

void BuildMatchScene(engine::Scene& scene) {
    GameSceneLoader& loader = SceneUi::BuildPlayScene(scene, "MatchScene");
    engine::GameObject& screen = SceneUi::BuildScreen(scene, "Match");
    int32_t level = 1;
    if (ResourceManager* wallet = ResourceManager::Instance())
        level = std::max(1, wallet->GetResourceValue(ResourceType::CurrentLevel));
    SceneUi::AddLabel(screen, "Title", "Level " + std::to_string(level), 110, {1000, 170}, {0, 520}, true);
    SceneUi::AddLabel(screen, "Note", "Levels cannot be played yet.", 52, {1000, 90}, {0, 300});

    engine::Button& home = SceneUi::AddButton(screen, "Home", "Home", "button_blue", {520, 170}, {0, -300});
    engine::Ref<GameSceneLoader> switcher(&loader);
    home.onClick.Connect(&home, [switcher] {
        if (switcher) switcher->LoadScene("Main");
    });
    engine::Button& again = SceneUi::AddButton(screen, "TryAgain", "Try again", "button_grey", {520, 170}, {0, -520});
    again.onClick.Connect(&again, [] { SceneLoader::LoadScene("MatchLoader"); });
}

}  // namespace Quorvel
