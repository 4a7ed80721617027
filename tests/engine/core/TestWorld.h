#pragma once
// A stepped world with one loaded scene, and a component that writes each hook it receives as
// "Hook:objectName" into a shared log, so tests compare whole sequences.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::test {

using HookLog = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(HookLog& log, bool frameHooks = false) : log_(log), frameHooks_(frameHooks) {}

    // Extra behaviour run after the hook is written down.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        if (frameHooks_) Note("Update", onUpdate);
        else if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (frameHooks_) Note("LateUpdate", nullptr);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume", nullptr); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur", nullptr); }
    void OnApplicationQuit() override { Note("Quit", nullptr); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& extra) {
        log_.push_back(std::string(hook) + ":" + gameObject().name());
        if (extra) extra(*this);
    }
    HookLog& log_;
    bool frameHooks_;
};

// A world whose scene "Main" is loaded before each test; frames are 1/60 s.
class TestWorld : public ::testing::Test {
protected:
    TestWorld() {
        world.scenes().Register("Main", [](Scene&) {});
        world.scenes().LoadScene("Main");
    }
    GameObject& Make(const std::string& name) { return world.CreateObject(name); }
    Recorder& Record(GameObject& go, bool frameHooks = false) { return go.AddComponent<Recorder>(log, frameHooks); }

    HookLog log;  // outlives the world, whose teardown still writes to it
    World world;
};

}  // namespace engine::test
