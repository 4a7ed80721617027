#pragma once
// A stepped world for the scene switches: fixed 1/60 s frames, the hooks into later layers
// empty, a gate stub to place, and the questions the switch tests ask of the world (which scenes
// are loaded, which is active, what objects are left anywhere, the persistent holder included).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/AnimatedProgressBox.h"
#include "game/shell/CoveredSceneSwitch.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/StartupGate.h"

namespace Quorvel::testing {

inline std::vector<std::string> LoadedScenes(engine::World& world) {
    std::vector<std::string> names;
    for (int i = 0; i < world.scenes().sceneCount(); ++i) names.push_back(world.scenes().GetSceneAt(i)->name());
    return names;
}

inline std::string ActiveScene(engine::World& world) {
    engine::Scene* s = world.scenes().activeScene();
    return s ? s->name() : "";
}

// Objects with this name anywhere, inactive ones and the persistent holder included, not counting
// those waiting for their end-of-frame destroy.
inline int CountObjects(engine::World& world, const std::string& name) {
    int n = 0;
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& go) {
        if (go.IsDestroying()) return;
        if (go.name() == name) ++n;
        for (size_t i = 0; i < go.childCount(); ++i) visit(*go.child(i));
    };
    for (engine::Scene* s : world.scenes().AllScenes())
        for (engine::GameObject* root : s->GetRootGameObjects()) visit(*root);
    return n;
}

// A start-up gate that opens when the test says so.
class GateStub : public StartupGate {
public:
    bool ready = false;
    bool IsReady() const override { return ready; }
};

class SceneSwitchFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    SceneSwitchFixture() {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
    }
    ~SceneSwitchFixture() override {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
    }

    void PlaceGate() {
        StartupGate::SetAccessor([this]() -> StartupGate* { return gatePlaced ? &gate : nullptr; });
        gatePlaced = true;
    }

    void Frame(double dt = kDt) { world.Step(dt); }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Steps until pred holds (checked after each frame); false when it never did within maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    std::vector<std::string> Loaded() { return LoadedScenes(world); }
    std::string Active() { return ActiveScene(world); }
    bool IsLoaded(const std::string& name) { return world.scenes().GetSceneByName(name) != nullptr; }
    int CountObjects(const std::string& name) { return testing::CountObjects(world, name); }
    template <class T>
    int CountComponents() {
        return static_cast<int>(world.FindObjectsOfType<T>(true).size());
    }

    // A bare cover for a covered switcher: a canvas child with a group and a bar (no art).
    static void AddCover(engine::GameObject& owner, CoveredSceneSwitch& sw) {
        engine::GameObject& cover = owner.CreateChild("Cover");
        sw.canvas = &cover.AddComponent<engine::Canvas>();
        sw.canvasGroup = &cover.AddComponent<engine::CanvasGroup>();
        sw.progressBox = &cover.CreateChild("Bar").AddComponent<AnimatedProgressBox>();
    }

    engine::World world;
    GateStub gate;
    bool gatePlaced = false;
};

}  // namespace Quorvel::testing
