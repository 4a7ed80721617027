/*
 * Start-up runs in stages: Awake applies global settings, Start warms up templates and schedules
 * Load, and Load starts the routine that waits at the gate and switches scene.
 */
#include "game/shell/GameLoader.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/StartupGate.h"

namespace Quorvel {

void GameLoader::Awake() {
    world().time().setTargetFrameRate(kTargetFrameRate);
    if (DisableLogging) engine::Log::SetEnabled(false);
}

void GameLoader::Start() {
    engine::TemplateRegistry& templates = world().templates();
    for (const std::string& name : objectsToPreload) {
        // Instantiate logs an unknown name itself; the rest of the list still warms up.
        if (engine::GameObject* copy = templates.Instantiate(name)) copy->Destroy();
    }
    Invoke("Load", delay, [this] { Load(); });
}

void GameLoader::Load() { StartRoutine(LoadRoutine()); }

engine::Routine GameLoader::LoadRoutine() {
    co_await StartupGate::WaitUntilReady();
    // sceneName is read only after the delay and the gate, so a value set in the meantime still
    // counts.
    if (!sceneName.empty()) SceneLoader::LoadScene(sceneName);
}

}  // namespace Quorvel
