#pragma once
// A shell test world with a 540 x 960 screen, an event system, the shell's templates and helpers
// to step time and tap the screen; optionally a sound facade over the recording null backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ObjectsPool.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/SoundManager.h"

namespace Quorvel::testing {

class ShellUiTest : public ShellTest {
protected:
    static constexpr double kFrame = 1.0 / 64;  // exact in binary, so sums of frames land on their marks

    ShellUiTest() {
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 960);
        world->time().setMaximumDeltaTime(100);  // long steps are game time too
        world->scenes().Register("Main", [](engine::Scene&) {});
        world->scenes().Register("Other", [](engine::Scene&) {});
        world->scenes().LoadScene("Main");
        ShellTemplates::Register(world->templates());
        events = &world->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        events->setDragThreshold(10000);  // taps here never turn into drags
        ObjectsPool::Clear();
    }
    ~ShellUiTest() override {
        world.reset();
        engine::Input::Reset();
        engine::Screen::Reset();
        ObjectsPool::Clear();
    }

    double Now() const { return world->time().time(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    // Steps whole frames until at least `seconds` more have passed.
    void StepSeconds(double seconds) {
        const double until = Now() + seconds - 1e-9;
        while (Now() < until) world->Step(kFrame);
    }
    // One frame that lands exactly on game time t.
    void StepTo(double t) {
        if (t > Now()) world->Step(t - Now());
    }

    // A facade over the null backend, registered (its first frame has run).
    engine::NullAudioBackend& InstallSound() {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        engine::NullAudioBackend* b = backend.get();
        sound = &Place<SoundManager>("SoundManager");
        sound->SetAudioService(std::make_unique<engine::AudioService>(std::move(backend), store));
        Step();
        return *b;
    }
    static std::vector<std::string> EffectsPlayed(const engine::NullAudioBackend& b) {
        std::vector<std::string> out;
        for (const auto& p : b.plays())
            if (!p.music) out.push_back(p.clip);
        return out;
    }

    // The screen pixel at the centre of a UI element.
    static engine::Vec2 CentreOf(engine::GameObject& go) {
        auto* rt = go.GetComponent<engine::RectTransform>();
        if (engine::Canvas* root = rt->rootCanvas()) root->UpdateLayout();  // layout groups place their children
        engine::Rect r = rt->ScreenBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Press(engine::Vec2 at) {
        engine::Input::QueuePointerDown(at);
        Step();
    }
    void Release(engine::Vec2 at) {
        engine::Input::QueuePointerUp(at);
        Step();
    }
    void Tap(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    void Tap(engine::GameObject& go) { Tap(CentreOf(go)); }

    engine::EventSystem* events = nullptr;
    SoundManager* sound = nullptr;
};

}  // namespace Quorvel::testing
