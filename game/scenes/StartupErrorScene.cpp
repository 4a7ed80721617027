/*
 * Registers a scene whose builder lays down the shared play scene, a title and one component. On
 * its first frame that component opens the error box, and it requests quit when the box is left or
 * cannot be opened.
 */
#include "game/scenes/StartupErrorScene.h"

#include "engine/platform/AppServices.h"
#include "engine/platform/Log.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

// Opens the box at its first frame, when the dialog manager is up; either way out of it quits.
class StartupErrorBox : public engine::Component {
public:
    std::string message;

    void Start() override {
        // Captures nothing, so the box can call it without depending on this component's lifetime.
        auto quit = [] { engine::AppServices::RequestQuit(); };
        WindowManager* manager = WindowManager::Instance();
        if (!manager || !manager->ShowErrorBox(message, "Quorvel", "Quit", quit, quit)) {
            engine::Log::Error("the start-up error box could not be opened");
            quit();
        }
    }
};

}  // namespace

void RegisterStartupErrorScene(engine::World& world, std::string message) {
    // Captured by value, because the stored builder can run after the argument is gone.
    world.scenes().Register(kStartupErrorSceneName, [message](engine::Scene& scene) {
        SceneUi::BuildPlayScene(scene, kStartupErrorSceneName);
        SceneUi::AddLabel(SceneUi::BuildScreen(scene, "Screen"), "Title", "Quorvel", 170, {1000, 240}, {0, 600}, true);
        auto& box = scene.CreateObject("StartupErrorBox").AddComponent<StartupErrorBox>();
        box.message = message;
    });
}

}  // namespace Quorvel
