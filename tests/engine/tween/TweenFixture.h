#pragma once
// A world with one empty scene, stepped one frame at a time, and a log of callbacks in the order
// they fired.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

// Runs a callback once, in the update phase of the next frame (before the tween phase) or in its
// late update (after it).
class Hook : public engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        if (auto f = std::exchange(onLateUpdate, nullptr)) f();
    }
};

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        world.scenes().Register("Test", [](engine::Scene&) {});
        world.scenes().LoadScene("Test");
    }

    engine::GameObject& Make(const char* name) { return world.CreateObject(name); }
    void Frame(double dt) { world.Step(dt); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // A callback that writes `name` into the log.
    std::function<void()> Note(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    engine::TweenManager& tweens() { return world.tweens(); }

    engine::World world;
    std::vector<std::string> events;
};

}  // namespace tweentest
