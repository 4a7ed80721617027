#pragma once
// The world owns the scenes, the clocks and the per-frame systems, and runs one frame in a fixed
// order of phases:
//
//   0. scene loading       pending asynchronous loads and unloads advance
//   1. input               the input hook reads pointer and keys
//   2. first-frame hooks   Start of every component enabled since the last frame
//   3. updates             Update of every started, active and enabled component
//   4. async tasks         tasks whose delay ran out resume
//   5. step routines       routines waiting a frame, seconds or a predicate resume
//   6. delayed calls       Invoke'd operations that are due
//   7. tweens              every live tween steps
//   8. late update         LateUpdate (the board's processing pass runs here)
//   9. render              the render hook draws
//  10. end-of-frame        routines waiting for the end of the frame resume
//  11. deferred destroys   objects destroyed this frame are torn down, children first
//
// One world is current at a time; components reach it through World::Current(). A new world
// becomes current; when the current one goes, the newest remaining world takes over. Destroying a
// world tears every object down as a destroy would (OnDisable, OnDestroy, children first) while all
// its systems still exist, then frees everything.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/time/Clock.h"

namespace engine {

class RoutineScheduler;
class TaskScheduler;
class DelayedCalls;
class TweenManager;

enum class FramePhase {
    SceneLoading,
    Input,
    FirstFrame,
    Update,
    AsyncTasks,
    Routines,
    DelayedCalls,
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroys,
    Idle,
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Runs one frame with this real-time step (seconds). Calling it from inside a frame is refused.
    void Step(double unscaledDt);
    // Runs n frames of 1/targetFrameRate each.
    void StepFrames(int n);
    FramePhase phase() const { return phase_; }

    Time& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateRegistry& templates() { return *templates_; }
    RoutineScheduler& routines() { return *routines_; }
    TaskScheduler& tasks() { return *tasks_; }
    DelayedCalls& delayedCalls() { return *delayed_; }
    TweenManager& tweens() { return *tweens_; }

    // Hooks of the presentation layer.
    Event<> onInput;
    Event<> onRender;

    // Objects and components.
    GameObject& CreateObject(std::string name);  // root of the active scene
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : scenes_->AllScenes())
            for (GameObject* r : s->GetRootGameObjects())
                for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* s : scenes_->AllScenes())
            for (GameObject* r : s->GetRootGameObjects())
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // First active object with this name, depth-first through the loaded scenes, then the
    // persistent holder.
    GameObject* Find(std::string_view name);

    // Application notifications.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Inside a build, components wake when the outermost build ends (in creation order). A build
    // started by one of those wakes (a template instantiated in Awake) wakes its own tree when it
    // ends, so Instantiate always hands back an awake tree.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    size_t liveComponentCount() const;

    // Engine-internal lifecycle entry points.
    void OnComponentAttached(Component& c);
    void OnActivationChanged(GameObject& go, bool nowActive);
    void OnComponentEnabledChanged(Component& c);
    void QueueDestroy(Object& o);

private:
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunFirstFrameHooks();
    void RunUpdates(bool late);
    void RunDestroys();
    void TearDown(GameObject& go);
    void TearDownComponent(Component& c);
    void TearDownEverything();
    template <class F>
    void ForEachComponent(F&& f);

    Time time_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateRegistry> templates_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<DelayedCalls> delayed_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<Ref<Component>> behaviours_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Object>> destroyQueue_;
    FramePhase phase_ = FramePhase::Idle;
    int buildDepth_ = 0;
    bool quitRequested_ = false;
};

}  // namespace engine
