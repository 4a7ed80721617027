/*
 * Builds scenes through registered builders and moves their ownership between three holders:
 * loaded, unloading and persistent. Synchronous calls act at once, while asynchronous ones queue a
 * request that Step advances once per frame, unloads before loads. Unloading marks a scene's roots
 * for destruction and parks the scene until CollectUnloaded finds it empty, so pointers to it hold
 * until its objects are gone. Builders, wake hooks and events can call back in here, so the queues
 * are detached or popped before such code runs.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>(kPersistentSceneName, -1)) {}

SceneManager::~SceneManager() {
    // Loaded scenes go before the persistent holder; later scenes first.
    while (!loaded_.empty()) loaded_.pop_back();
    unloading_.clear();
    persistent_.reset();
}

void SceneManager::Register(const std::string& name, Builder builder) {
    // The right side is evaluated before the subscript inserts, so the first name gets 0 and the
    // second 1. Registering a name again keeps its index and replaces its builder.
    if (!buildIndex_.count(name)) buildIndex_[name] = static_cast<int>(buildIndex_.size());
    builders_[name] = std::move(builder);
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Unload erases from loaded_, so the pointers are copied before the loop.
        std::vector<Scene*> old;
        for (auto& s : loaded_) old.push_back(s.get());
        for (Scene* s : old) Unload(s);
    }
    loaded_.push_back(std::make_unique<Scene>(name, buildIndex_[name]));
    Scene* scene = loaded_.back().get();
    // Objects the builder creates without a parent land in this scene.
    Scene* previousActive = active_;
    active_ = scene;
    // Components attached by the builder stay asleep until EndBuild. In an outermost build they
    // wake there, while this scene is still active, so parentless objects made in Awake land here
    // too.
    world_.BeginBuild();
    builders_[name](*scene);
    world_.EndBuild();
    // A Single load leaves the new scene active, as does an Additive one when no loaded scene was
    // active before.
    if (mode == LoadSceneMode::Additive && previousActive && previousActive->isLoaded()) active_ = previousActive;
    sceneLoaded.Raise(scene);
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!builders_.count(name)) {
        Log::Error("no scene named \"" + name + "\"");
        return nullptr;
    }
    return Build(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!builders_.count(name)) {
        Log::Error("no scene named \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // With no frames to wait, progress reads 0.9 at once, but the scene is still built by a later
    // Step.
    if (loadFrames <= 0) op->progress_ = 0.9f;
    pendingLoads_.push_back({name, mode, op});
    return op;
}

void SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == loaded_.end()) return;
    // Cleared first, so MoveGameObjectToScene refuses to put objects into a scene that is on its
    // way out.
    scene->loaded_ = false;
    for (GameObject* r : scene->GetRootGameObjects()) r->Destroy();
    // Ownership moves rather than ends here: the objects live until the end of the frame and still
    // point at their scene, and the event below passes it on.
    unloading_.push_back(std::move(*it));
    loaded_.erase(it);
    // Falls back to the longest-loaded remaining scene. In a Single load this ends as nullptr
    // until Build sets the new one.
    if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    sceneUnloaded.Raise(scene);
}

bool SceneManager::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_.get()) return false;
    if (loaded_.size() <= 1) {
        Log::Warning("refusing to unload the last loaded scene \"" + scene->name() + "\"");
        return false;
    }
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == loaded_.end()) return false;
    Unload(scene);
    return true;
}

bool SceneManager::UnloadScene(const std::string& name) { return UnloadScene(GetSceneByName(name)); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s || loaded_.size() <= 1) {
        Log::Warning("cannot unload scene \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingUnloads_.push_back({name, op, false});
    return op;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(loaded_.size())) return nullptr;
    return loaded_[index].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : loaded_)
        if (s.get() == scene) {
            active_ = scene;
            return true;
        }
    return false;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Passing a child moves its whole tree, since it is the root that changes owner.
    GameObject& root = object.root();
    if (root.scene() == persistent_.get()) return;
    std::unique_ptr<GameObject> self = root.DetachFromOwner();
    root.SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(self));
}

bool SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (&object.root() != &object || !scene.isLoaded()) return false;
    if (object.scene() == &scene) return true;
    std::unique_ptr<GameObject> self = object.DetachFromOwner();
    object.SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(self));
    return true;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void SceneManager::Finish(AsyncOperation& op) {
    op.progress_ = 1;
    op.done_ = true;
    op.completed.Raise();
}

void SceneManager::StepUnloads() {
    // Unload raises an event whose handlers may ask for more unloads. Those go into the emptied
    // member list and wait for the next Step instead of disturbing this loop.
    std::vector<PendingUnload> unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& u : unloads) {
        if (u.sceneTakenOut) {  // its objects were freed at the end of the last frame
            Finish(*u.op);
            continue;
        }
        Scene* s = GetSceneByName(u.name);
        // Checked again because other loads and unloads may have run since the request was queued.
        if (!s || loaded_.size() <= 1) {
            Log::Warning("asynchronous unload of \"" + u.name + "\" skipped: " +
                         (s ? "it is the last loaded scene" : "it is not loaded"));
            Finish(*u.op);
            continue;
        }
        Unload(s);
        u.sceneTakenOut = true;
        pendingUnloads_.push_back(std::move(u));
    }
}

void SceneManager::StepLoads() {
    const int frames = std::max(0, loadFrames);
    // Loads already at 0.9 when this phase began may activate; the others move one frame on.
    for (PendingLoad& p : pendingLoads_) {
        // With loadFrames at 3, progress goes 0.3, 0.6, 0.9 over three steps, and the fourth marks
        // the load ready and may build it.
        if (p.framesDone >= frames) {
            p.ready = true;
            continue;
        }
        ++p.framesDone;
        // Exactly 0.9f at the end: callers compare progress >= 0.9f.
        p.op->progress_ = p.framesDone == frames ? 0.9f : static_cast<float>(0.9 * p.framesDone / frames);
    }
    // Only the first load may activate: later ones queue behind a held one. Loads asked for by the
    // callbacks below are not ready, so they wait for a later frame.
    while (!pendingLoads_.empty() && pendingLoads_.front().ready && pendingLoads_.front().op->allowSceneActivation) {
        // Popped before Build, because callbacks may queue further loads and reallocate the
        // vector.
        PendingLoad done = std::move(pendingLoads_.front());
        pendingLoads_.erase(pendingLoads_.begin());
        Build(done.name, done.mode);
        Finish(*done.op);
    }
}

void SceneManager::Step() {
    StepUnloads();
    StepLoads();
}

void SceneManager::CollectUnloaded() {
    // A scene that still owns roots is kept for a later call, as those objects refer to it.
    std::erase_if(unloading_, [](const std::unique_ptr<Scene>& s) { return s->roots_.empty(); });
}

}  // namespace engine
