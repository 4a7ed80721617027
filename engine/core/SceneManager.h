#pragma once
// Scene builders by name; single and additive loads, asynchronous loads with held activation,
// unloads, and the holder of objects kept across switches.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. A load rises to 0.9 over loadFrames frames and stops
// there while allowSceneActivation is false; the scene is built in the first scene-loading phase
// that finds it at 0.9 and allowed, and then progress is 1 and isDone is true. An unload takes its
// scene out in the next scene-loading phase (its objects go at the end of that frame) and is done
// in the phase after, once they are gone.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

    // Builds the scene now. Single mode first unloads every loaded scene (their objects are
    // destroyed at the end of the frame). Returns nullptr for an unknown name.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over a few frames (loadFrames); progress rises to 0.9, then the scene is built once
    // activation is allowed. Unknown names give nullptr.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    // Takes the scene out now (its objects are destroyed at the end of the frame). Refuses (false)
    // to unload the last loaded scene or an unknown one.
    bool UnloadScene(const std::string& name);
    bool UnloadScene(Scene* scene);
    // nullptr for an unknown name or the last loaded scene. Should the scene have become the last
    // one (or gone) by the time the unload runs, it is left as it is, with a warning, and the
    // operation still completes.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    // Moves a root object into the holder that survives every switch.
    void DontDestroyOnLoad(GameObject& object);
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object (with its children) into another scene, loaded or the persistent holder;
    // it then goes when that scene is unloaded. False for a child object or a scene being unloaded.
    bool MoveGameObjectToScene(GameObject& object, Scene& scene);

    // Frames an asynchronous load takes to reach 0.9.
    int loadFrames = 3;

    // All scenes in draw / search order: loaded scenes, then the persistent holder.
    std::vector<Scene*> AllScenes() const;

    // Called by the world once per frame.
    void Step();
    // Frees scenes whose objects were destroyed this frame.
    void CollectUnloaded();

    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;

private:
    friend class World;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesDone = 0;
        bool ready = false;  // at 0.9 when a scene-loading phase began
    };
    struct PendingUnload {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        bool sceneTakenOut = false;
    };
    Scene* Build(const std::string& name, LoadSceneMode mode);
    void Unload(Scene* scene);
    void StepUnloads();
    void StepLoads();
    static void Finish(AsyncOperation& op);

    World& world_;
    std::map<std::string, Builder> builders_;
    std::map<std::string, int> buildIndex_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingUnload> pendingUnloads_;
};

}  // namespace engine
