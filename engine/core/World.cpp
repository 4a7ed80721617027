/*
 * Runs the frame and the component lifecycle. Attached components wake at once or, during a build,
 * when the outermost EndBuild drains the pending list; enabling queues them for Start, and Step
 * then drives them through fixed phases that end with the queued destroys. User hooks may create,
 * move, disable or destroy objects at nearly every point, so the passes work from handles or
 * copied lists and test state again after each hook. Lifecycle flags are set before the matching
 * hook runs, which keeps re-entrant calls from repeating it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Task.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
World* g_current = nullptr;

// Every live world, oldest first: the current one may go before the others.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

GameObject* FindActive(GameObject& g, std::string_view name) {
    // An inactive or doomed object hides its whole subtree, so a match is active all the way up.
    if (!g.activeSelf() || g.IsDestroying()) return nullptr;
    if (g.name() == name) return &g;
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* f = FindActive(*g.child(i), name)) return f;
    return nullptr;
}
}  // namespace

World::World()
    : scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateRegistry>(*this)),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tasks_(std::make_unique<TaskScheduler>(time_)),
      delayed_(std::make_unique<DelayedCalls>(time_)),
      tweens_(std::make_unique<TweenManager>(time_)) {
    // The thread that builds the first world runs the engine for the whole process.
    MainThread::Register();
    LiveWorlds().push_back(this);
    g_current = this;
}

World::~World() {
    g_current = this;  // the hooks below reach this world
    // Hooks run while the schedulers and scenes still exist, since tearing a component down stops
    // its routines and cancels its delayed calls.
    TearDownEverything();
    // Tasks and routines first: their frames may hold handles into scene objects.
    tasks_.reset();
    routines_.reset();
    tweens_.reset();
    delayed_.reset();
    scenes_.reset();
    templates_.reset();
    std::erase(LiveWorlds(), this);
    // The newest surviving world takes over as current.
    g_current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

// Needs a live world; ask HasCurrent first when that is uncertain.
World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

GameObject& World::CreateObject(std::string name) {
    Scene* s = scenes_->activeScene();
    if (!s) s = &scenes_->persistentScene();
    return s->CreateObject(std::move(name));
}

GameObject* World::Find(std::string_view name) {
    for (Scene* s : scenes_->AllScenes())
        for (GameObject* r : s->GetRootGameObjects())
            if (GameObject* g = FindActive(*r, name)) return g;
    return nullptr;
}

// ---- lifecycle ----

void World::OnComponentAttached(Component& c) {
    // Listed even while asleep. Attach order here is also the order of Update and LateUpdate.
    behaviours_.push_back(Ref<Component>(&c));
    if (c.owner_->IsDestroying()) {
        c.MarkDestroying();  // added to a doomed object: it never wakes
        return;
    }
    if (buildDepth_ > 0) {
        c.wakePending_ = true;
        pendingWake_.push_back(Ref<Component>(&c));
        return;
    }
    WakeComponent(c);
}

void World::EndBuild() {
    if (buildDepth_ == 0) {
        Log::Error("EndBuild without a matching BeginBuild");
        return;
    }
    // Nested builds wake nothing themselves: going from depth 2 to 1 returns here, and the
    // outermost end wakes everything gathered.
    if (--buildDepth_ > 0) return;
    // Taken out first: a build started by one of these wakes collects and wakes its own batch.
    std::vector<Ref<Component>> batch = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        if (!c) continue;
        c->wakePending_ = false;
        if (!c->IsDestroying()) WakeComponent(*c);
    }
}

void World::WakeComponent(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;  // wakes when first activated
    if (!c.awoken_) {
        // Set before the hook, so an Awake that switches its object off and on again does not run
        // twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled, deactivated or destroyed the component, or already caused it to be
    // enabled, so each condition is tested afresh.
    if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy() && !c.IsDestroying()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    c.enableCalled_ = true;
    c.OnEnable();
    // A component switched off and on before its Start is queued twice; RunFirstFrameHooks skips
    // the second entry through started_.
    if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void World::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    c.OnDisable();
}

void World::OnComponentEnabledChanged(Component& c) {
    // A component waiting for its build to end needs nothing here, as WakeComponent reads the flag
    // later.
    if (c.wakePending_ || c.IsDestroying() || !c.owner_->activeInHierarchy()) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy()) EnableComponent(c);
    } else if (c.enableCalled_) {
        DisableComponent(c);
    }
}

void World::OnActivationChanged(GameObject& go, bool nowActive) {
    // Only the part of the subtree whose own flags allow it changes state; a hook that flips the
    // object back ends this pass, as its own SetActive ran the opposite one.
    if (!go.activeSelf_ && nowActive) return;
    std::vector<Ref<Component>> comps;
    comps.reserve(go.components_.size());
    for (auto& c : go.components_) comps.push_back(Ref<Component>(c.get()));
    for (auto& r : comps) {
        if (go.activeInHierarchy() != nowActive) return;
        Component* c = r.get();
        if (!c || c->wakePending_ || c->IsDestroying()) continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableCalled_ && go.activeInHierarchy() && !c->IsDestroying()) EnableComponent(*c);
        } else {
            // Deactivation stops routines for disabled components too. Clearing a component's own
            // enabled flag does not come this way and makes no such call.
            routines_->StopAll(*c);
            if (c->enableCalled_) DisableComponent(*c);
        }
    }
    std::vector<Ref<GameObject>> kids;
    kids.reserve(go.children_.size());
    for (auto& ch : go.children_) kids.push_back(Ref<GameObject>(ch.get()));
    for (auto& k : kids) {
        if (go.activeInHierarchy() != nowActive) return;
        // A child switched off by its own flag was inactive before and stays so. The parent test
        // skips children that a hook moved elsewhere.
        if (GameObject* g = k.get(); g && g->parent_ == &go && g->activeSelf_) OnActivationChanged(*g, nowActive);
    }
}

void World::QueueDestroy(Object& o) { destroyQueue_.push_back(Ref<Object>(&o)); }

// ---- frame ----

void World::StepFrames(int n) {
    double dt = 1.0 / time_.targetFrameRate();
    for (int i = 0; i < n; ++i) Step(dt);
}

void World::RunFirstFrameHooks() {
    // Components enabled by a Start in this batch land in the emptied list and start next frame.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        // An entry dropped for being disabled is not lost: enabling it again queues it, because
        // started_ is still false.
        if (!c || c->started_ || !c->enableCalled_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates(bool late) {
    size_t n = behaviours_.size();  // components added during the pass wait for the next frame
    // Indexed rather than iterated, because a hook that attaches a component can reallocate the
    // vector. Dead entries are skipped here and removed at the end of the frame, so positions
    // hold.
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i].get();
        // enableCalled_ is only set while the object is active in the hierarchy.
        if (!c || !c->started_ || !c->enableCalled_ || c->IsDestroying()) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

void World::TearDownComponent(Component& c) {
    if (c.tornDown_) return;
    // Set first, so a component reached both by its own destroy request and through its object
    // gets its closing hooks once.
    c.tornDown_ = true;
    c.MarkDestroying();
    routines_->StopAll(c);
    if (c.enableCalled_) DisableComponent(c);
    // A component that never woke gets no OnDestroy, which keeps the hook paired with Awake.
    if (c.awoken_) c.OnDestroy();
    // Comes last to catch delayed calls that OnDisable or OnDestroy scheduled.
    delayed_->CancelAll(c);
}

void World::TearDown(GameObject& go) {
    // Children first, later siblings first; hooks may reshape the tree, so work from handles.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(go.children_.size());
    for (auto it = go.children_.rbegin(); it != go.children_.rend(); ++it) kids.push_back(Ref<GameObject>(it->get()));
    // A child that a hook moved to another parent survives this teardown.
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->parent_ == &go) TearDown(*g);
    std::vector<Ref<Component>> comps;
    comps.reserve(go.components_.size());
    for (auto& c : go.components_) comps.push_back(Ref<Component>(c.get()));
    for (auto& r : comps)
        if (Component* c = r.get()) TearDownComponent(*c);
}

void World::RunDestroys() {
    // Hooks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : batch) {
            Object* o = r.get();
            if (!o) continue;  // freed with an ancestor already
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                TearDown(*go);
                // Frees the object with the children and components it still owns. Later batch
                // entries for those resolve to null.
                go->DetachFromOwner().reset();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                TearDownComponent(*c);
                auto& list = c->owner_->components_;
                auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
    scenes_->CollectUnloaded();
    // Compacted here, after the update passes, because erasing shifts the indices they rely on.
    std::erase_if(behaviours_, [](const Ref<Component>& r) { return !r; });
}

void World::TearDownEverything() {
    // Any phase but Idle makes Step refuse to run, so a closing hook cannot start a frame.
    phase_ = FramePhase::Destroys;
    std::vector<Scene*> scenes = scenes_->AllScenes();
    // Scenes already unloaded but not yet collected may still own objects that need their hooks.
    for (auto& s : scenes_->unloading_) scenes.push_back(s.get());
    for (Scene* s : scenes) {
        std::vector<Ref<GameObject>> roots;
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) roots.push_back(Ref<GameObject>(it->get()));
        for (auto& r : roots)
            if (GameObject* g = r.get()) {
                g->MarkTreeDestroying();
                TearDown(*g);
            }
    }
    // Requests queued by the hooks are dropped, as resetting the scenes frees the objects anyway.
    destroyQueue_.clear();
    phase_ = FramePhase::Idle;
}

void World::Step(double unscaledDt) {
    if (phase_ != FramePhase::Idle) {
        Log::Error("World::Step called from inside a frame; ignored");
        return;
    }
    // Remembered because several worlds can be alive, and a hook of one may step another.
    World* prev = g_current;
    g_current = this;
    time_.Advance(unscaledDt);

    phase_ = FramePhase::SceneLoading;
    // Loading precedes the first-frame phase, so enabled components of a scene built here get
    // Start and their first Update in this same frame. One that wakes during Update gets Start in
    // the next.
    scenes_->Step();
    phase_ = FramePhase::Input;
    onInput.Raise();
    phase_ = FramePhase::FirstFrame;
    RunFirstFrameHooks();
    phase_ = FramePhase::Update;
    RunUpdates(false);
    phase_ = FramePhase::AsyncTasks;
    tasks_->Step();
    phase_ = FramePhase::Routines;
    routines_->Step();
    phase_ = FramePhase::DelayedCalls;
    delayed_->Step();
    phase_ = FramePhase::Tweens;
    tweens_->Step();
    phase_ = FramePhase::LateUpdate;
    RunUpdates(true);
    phase_ = FramePhase::Render;
    onRender.Raise();
    phase_ = FramePhase::EndOfFrame;
    routines_->StepEndOfFrame();
    phase_ = FramePhase::Destroys;
    // Runs after every other phase, so an object destroyed during the frame stays readable through
    // rendering and end-of-frame routines.
    RunDestroys();
    phase_ = FramePhase::Idle;
    g_current = prev ? prev : this;
}

size_t World::liveComponentCount() const {
    // Sleeping and disabled components count too, as do those awaiting destruction.
    return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto& r) { return bool(r); }));
}

// ---- application notifications ----

template <class F>
void World::ForEachComponent(F&& f) {
    // Copied because a notified component may attach others and reallocate behaviours_; newcomers
    // miss this notification.
    std::vector<Ref<Component>> snapshot = behaviours_;
    for (auto& r : snapshot)
        if (Component* c = r.get(); c && c->enableCalled_ && !c->IsDestroying()) f(*c);
}

void World::NotifyApplicationPause(bool paused) {
    ForEachComponent([&](Component& c) { c.OnApplicationPause(paused); });
}
void World::NotifyApplicationFocus(bool focused) {
    ForEachComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::NotifyApplicationQuit() {
    ForEachComponent([&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
