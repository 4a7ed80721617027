#pragma once
// A world for the end-of-level effects: a canvas to hang UI effects on, the sound facade over the
// recording backend, 1/120 s frames, and the effect templates registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/match/effects/MatchEffects.h"
#include "game/shell/SoundManager.h"

namespace Quorvel::testing {

class EffectsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 120;

    EffectsTest() {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        world->time().setMaximumDeltaTime(100);
        MatchEffects::RegisterTemplates(world->templates());
        canvas = &world->CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        SoundManager& s = world->CreateObject("SoundManager").AddComponent<SoundManager>();
        s.SetAudioService(std::make_unique<engine::AudioService>(std::move(backend)));
        SoundManager::InitSignleton(&s);
        // The facade refuses every key within its first interval: start clear of it.
        Step(100);
    }
    ~EffectsTest() override { world.reset(); }

    double Now() const { return world->time().time(); }
    void Frame() { world->Step(kFrame); }
    void Step(double ms) {
        const double until = Now() + ms / 1000.0 - 1e-9;
        while (Now() < until) Frame();
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count_if(audio->plays().begin(), audio->plays().end(),
                                              [&](const engine::AudioPlay& p) { return !p.music && p.clip == clip; }));
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::GameObject* canvas = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace Quorvel::testing
