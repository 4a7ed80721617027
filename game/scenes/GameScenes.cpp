#include "game/scenes/GameScenes.h"

#include "game/scenes/LoaderScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MatchLoaderScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/SplashScreenScene.h"
#include "game/home/ChestDialogTemplates.h"
#include "game/home/HomeDialogTemplates.h"
#include "game/home/pass/PassDialogTemplates.h"
#include "game/home/shop/ShopTemplates.h"
#include "game/home/periphery/PeripheryDialogTemplates.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/match/display/MatchDisplayBuilder.h"
#include "game/match/tools/MatchToolTemplates.h"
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
    // The match's tools, its display's goal icons and effects, and its dialogs.
    MatchToolTemplates::Register(world.templates());
    MatchDisplay::RegisterTemplates(world.templates());
    MatchDialogTemplates::Register(world.templates());
    // The home's small dialogs: the heart offers, the way to the shop and the quit question.
    HomeDialogTemplates::Register(world.templates());
    // The chests' and timed challenges' dialogs.
    ChestDialogTemplates::Register(world.templates());
    // The weekly pass dialog, its row cells and the paid-track offers.
    PassDialogTemplates::Register(world.templates());
    // The shop page's tiles and their items.
    ShopTemplates::Register(world.templates());
    // Settings, the redeem-code dialog and the level picker.
    PeripheryDialogTemplates::Register(world.templates());
}

const char* FirstSceneName() { return "Loader"; }

}  // namespace Quorvel
