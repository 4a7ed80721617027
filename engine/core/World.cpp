#include "engine/core/World.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Task.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World::World()
    : scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateRegistry>(*this)),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tasks_(std::make_unique<TaskScheduler>(time_)),
      delayed_(std::make_unique<DelayedCalls>(time_)),
      tweens_(std::make_unique<TweenManager>(time_)),
      previous_(g_current) {
    g_current = this;
}

World::~World() {
    // Tasks and routines first: their frames may hold handles into scene objects.
    tasks_.reset();
    routines_.reset();
    tweens_.reset();
    delayed_.reset();
    scenes_.reset();
    g_current = previous_;
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

GameObject& World::CreateObject(std::string name) {
    Scene* s = scenes_->activeScene();
    if (!s) s = &scenes_->persistentScene();
    return s->CreateObject(std::move(name));
}

GameObject* World::Find(std::string_view name) {
    for (Scene* s : scenes_->AllScenes())
        for (GameObject* r : s->GetRootGameObjects()) {
            if (!r->activeInHierarchy()) continue;
            if (GameObject* g = r->FindInChildren(name); g && g->activeInHierarchy()) return g;
        }
    return nullptr;
}

// ---- lifecycle ----

void World::OnComponentAttached(Component& c) {
    behaviours_.push_back(Ref<Component>(&c));
    if (buildDepth_ > 0) {
        c.wakePending_ = true;
        pendingWake_.push_back(Ref<Component>(&c));
        return;
    }
    WakeComponent(c);
}

void World::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Wakes may build more (templates instantiated in Awake); those append and wake in turn.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        Component* c = pendingWake_[i].get();
        if (!c) continue;
        c->wakePending_ = false;
        if (!c->IsDestroying()) WakeComponent(*c);
    }
    pendingWake_.clear();
}

void World::WakeComponent(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;  // wakes when first activated
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy() && !c.IsDestroying()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void World::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    c.OnDisable();
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.wakePending_ || !c.owner_->activeInHierarchy()) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (!c.enableCalled_) EnableComponent(c);
    } else if (c.enableCalled_) {
        DisableComponent(c);
    }
}

void World::OnActivationChanged(GameObject& go, bool nowActive) {
    // Only the part of the subtree whose own flags allow it changes state.
    if (!go.activeSelf_ && nowActive) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : go.components_) comps.push_back(Ref<Component>(c.get()));
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->wakePending_ || c->IsDestroying()) continue;
        if (nowActive) {
            if (!go.activeInHierarchy()) break;  // a hook turned it off again
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableCalled_ && go.activeInHierarchy()) EnableComponent(*c);
        } else {
            if (c->enableCalled_) DisableComponent(*c);
            routines_->StopAll(*c);
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (auto& ch : go.children_) kids.push_back(Ref<GameObject>(ch.get()));
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->activeSelf_) OnActivationChanged(*g, nowActive);
}

void World::QueueDestroy(Object& o) { destroyQueue_.push_back(Ref<Object>(&o)); }

// ---- frame ----

void World::StepFrames(int n) {
    double dt = 1.0 / std::max(1, time_.targetFrameRate());
    for (int i = 0; i < n; ++i) Step(dt);
}

void World::RunFirstFrameHooks() {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        if (!c || c->started_ || !c->isActiveAndEnabled() || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates(bool late) {
    size_t n = behaviours_.size();  // components added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i].get();
        if (!c || !c->started_ || !c->enableCalled_ || c->IsDestroying() || !c->owner_->activeInHierarchy()) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

void World::TearDownComponent(Component& c) {
    if (c.enableCalled_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    routines_->StopAll(c);
    delayed_->CancelAll(c);
}

void World::TearDown(GameObject& go) {
    // Children first, later siblings first.
    for (size_t i = go.children_.size(); i-- > 0;) TearDown(*go.children_[i]);
    for (auto& c : go.components_) TearDownComponent(*c);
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
    std::erase_if(behaviours_, [](const Ref<Component>& r) { return !r; });
}

void World::Step(double unscaledDt) {
    World* prev = g_current;
    g_current = this;
    time_.Advance(unscaledDt);

    phase_ = FramePhase::SceneLoading;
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
    RunDestroys();
    phase_ = FramePhase::Idle;
    g_current = prev ? prev : this;
}

size_t World::liveComponentCount() const {
    return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto& r) { return bool(r); }));
}

// ---- application notifications ----

template <class F>
void World::ForEachComponent(F&& f) {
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
