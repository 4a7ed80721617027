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

// Progress of an asynchronous load or unload. A held load stops at 0.9 until
// allowSceneActivation is set; the scene is built in the frame after that.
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
    // Refuses (false) to unload the last loaded scene or an unknown one.
    bool UnloadScene(const std::string& name);
    bool UnloadScene(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    // Moves a root object into the holder that survives every switch.
    void DontDestroyOnLoad(GameObject& object);
    Scene& persistentScene() { return *persistent_; }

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
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesDone = 0;
    };
    struct PendingUnload {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* Build(const std::string& name, LoadSceneMode mode);
    void Unload(Scene* scene);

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
