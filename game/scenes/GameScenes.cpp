#include "game/scenes/GameScenes.h"

#include "game/scenes/LoaderScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MatchLoaderScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/SplashScreenScene.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel {

void RegisterGameScenes(engine::World& world) {
    engine::SceneManager& scenes = world.scenes();
    scenes.Register("Loader", BuildLoaderScene);
    scenes.Register("SplashScreen", BuildSplashScreenScene);
    scenes.Register("Main", BuildMainScene);
    scenes.Register("MatchScene", BuildMatchScene);
    scenes.Register("MatchLoader", BuildMatchLoaderScene);
    // Dialogs, tooltips and the fly effect's sprites are made from these by name.
    ShellTemplates::Register(world.templates());
}

const char* FirstSceneName() { return "Loader"; }

}  // namespace Quorvel
