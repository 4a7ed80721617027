#include "game/scenes/MainScene.h"

#include <tuple>

#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/scenes/HomeScreenPlaceholder.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel {

void BuildMainScene(engine::Scene& scene) {
    if (!ResourceManager::Instance()) scene.CreateObject("Resource Manager").AddComponent<ResourceManager>();
    // After the wallet, so the wallet exists at the producer's first frame.
    scene.CreateObject("HeartProducer").AddComponent<HeartProducer>();

    SceneUi::BuildPlayScene(scene, "Main", MatchDialogTemplates::HomeRegistry());
    engine::GameObject& screen = SceneUi::BuildScreen(scene, "Home");
    auto& home = screen.AddComponent<HomeScreenPlaceholder>();
    home.coins = &SceneUi::AddCounter(screen, "Coins", "coin", {-220, 820});
    home.hearts = &SceneUi::AddCounter(screen, "Hearts", "heart", {220, 820});
    SceneUi::AddLabel(screen, "Title", "Quorvel", 170, {1000, 240}, {0, 360}, true);
    // Coins and hearts fly into these counters after a reward.
    engine::GameObject& flyLayer = SceneUi::FullScreenChild(screen, "EarnEffects");
    for (auto [name, counter, sprite] : {std::tuple{"CoinEarnEffect", home.coins, ShellTemplates::kEarnCoin},
                                         std::tuple{"HeartEarnEffect", home.hearts, ShellTemplates::kEarnHeart}}) {
        auto& effect = SceneUi::FullScreenChild(flyLayer, name).AddComponent<EarnEffect>();
        effect.valueDisplayer = SceneUi::AddValueDisplayer(*counter);
        effect.earnEffectObjectPrefab = sprite;
    }
    home.level = &SceneUi::AddLabel(screen, "Level", "Level 1", 72, {800, 110}, {0, 80}, true);

    engine::Button& play = SceneUi::AddButton(screen, "Play", "Play", "button_green", {560, 180}, {0, -520});
    play.onClick.Connect(&home, [&home] { home.PlayCurrentLevel(); });
}

}  // namespace Quorvel
