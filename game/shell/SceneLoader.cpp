/*
 * Runs a scene switch as one coroutine on a named object. LoadScene rejects unknown names and
 * overlapping calls, then starts Switch. Switch loads the next scene with activation held back,
 * waits for the first group of covers, lets the scene activate, waits for the second group and
 * unloads the old scene. Both groups pass through the same list, so the first must be drained
 * before the second is collected.
 */
#include "game/shell/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace Quorvel {

void SceneLoader::LoadScene(const std::string& sceneName) {
    engine::World& world = engine::World::Current();
    if (!world.scenes().IsRegistered(sceneName)) {
        engine::Log::Error("[SceneLoader] no scene named \"" + sceneName + "\" is built in; staying where we are");
        return;
    }
    SceneLoader& loader = FindOrCreate();
    if (loader.isSwitching()) {
        engine::Log::Warning("[SceneLoader] a scene switch is under way; LoadScene(\"" + sceneName + "\") ignored");
        return;
    }
    engine::Scene* active = world.scenes().activeScene();
    loader.switch_ = loader.StartRoutine(loader.Switch(active ? active->name() : std::string(), sceneName));
}

void SceneLoader::Preload() { FindOrCreate(); }

SceneLoader& SceneLoader::FindOrCreate() {
    engine::World& world = engine::World::Current();
    engine::GameObject* go = world.Find(kObjectName);
    if (!go) go = &world.CreateObject(kObjectName);
    // An object of that name without the component is given one, so a placed object works as well
    // as a created one.
    if (SceneLoader* loader = go->GetComponent<SceneLoader>()) return *loader;
    return go->AddComponent<SceneLoader>();
}

// The id stays set after a switch ends, so the scheduler has to be asked whether the routine still
// runs.
bool SceneLoader::isSwitching() const { return switch_ && world().routines().IsRunning(switch_); }

// The names are taken by value because the coroutine outlives the call that started it; references
// could dangle after the first wait.
engine::Routine SceneLoader::Switch(std::string current, std::string next) {
    engine::SceneManager& scenes = world().scenes();
    auto load = scenes.LoadSceneAsync(next, engine::LoadSceneMode::Additive);
    if (!load) co_return;
    load->allowSceneActivation = false;

    CollectTransitions(true);
    co_await WaitForTransitions();

    while (!load->isDone()) {
        // The first covers are already done when this loop starts, so activation waits for both
        // them and a progress of 0.9.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::WaitFrame{};
    }

    // The covers of the scene just loaded count too.
    CollectTransitions(false);
    co_await WaitForTransitions();

    // This object lives in the scene it unloads, so this is the switch's last act.
    if (!current.empty() && !scenes.UnloadScene(current))
        engine::Log::Warning("[SceneLoader] could not unload \"" + current + "\" after switching to \"" + next + "\"");
}

void SceneLoader::CollectTransitions(bool beforeLoad) {
    sceneLoaderTransitions.clear();
    for (SceneLoaderTransition* t : world().FindObjectsOfType<SceneLoaderTransition>())
        if (!t->IsDestroying() && t->NeedToBeDoneBeforeLoad == beforeLoad) sceneLoaderTransitions.emplace_back(t);
}

engine::Routine SceneLoader::WaitForTransitions() {
    while (!sceneLoaderTransitions.empty()) {
        co_await engine::WaitEndOfFrame{};
        // Finished or vanished covers at the front go in one pass; an unfinished one ends the pass
        // until the next frame. With A finished, B running and C finished, A is removed now and C
        // stays until B is done.
        while (!sceneLoaderTransitions.empty()) {
            SceneLoaderTransition* t = sceneLoaderTransitions.front().get();
            const bool gone = !t || t->IsDestroying();
            if (!gone && !t->IsFinished) break;
            if (!gone) t->gameObject().Destroy();
            sceneLoaderTransitions.erase(sceneLoaderTransitions.begin());
        }
    }
}

}  // namespace Quorvel
