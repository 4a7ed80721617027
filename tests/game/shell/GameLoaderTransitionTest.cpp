#include "game/shell/GameLoaderTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/shell/SceneSwitchFixture.h"

namespace Quorvel {
namespace {

class GameLoaderTransitionTest : public testing::SceneSwitchFixture {
protected:
    GameLoaderTransitionTest() {
        world.scenes().Register("Splash", [this](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("GameLoaderTransition");
            auto& t = go.AddComponent<GameLoaderTransition>();
            t.currentSceneName = "Splash";
            t.nextSceneName = "Home";
            AddCover(go, t);
            transition = &t;
        });
        world.scenes().Register("Home", [](engine::Scene&) {});
        world.scenes().Register("Holder", [](engine::Scene&) {});
    }
    engine::Ref<GameLoaderTransition> transition;
};

// A component that only hosts the fade under test.
class Host : public engine::Component {};

TEST_F(GameLoaderTransitionTest, TheFadeMovesLinearlyOverRealTime) {
    struct Case {
        float duration;
        double dt;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 0.1, 5, 0.5f},   // half the duration
        {1.0f, 0.1, 10, 1.0f},  // the sum of ten 0.1 s steps still lands exactly on the target
        {1.0f, 0.3, 4, 1.0f},   // overshooting time sets the target
        {0.0f, 0.1, 0, 1.0f},   // a duration of 0 is instant: before any frame
        {-1.0f, 0.1, 0, 1.0f},
    };
    world.scenes().LoadScene("Holder");
    // Game time runs at half speed: only real time may count.
    world.time().setTimeScale(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "duration " << c.duration << ", " << c.frames << " x " << c.dt);
        engine::GameObject& go = world.CreateObject("Fading");
        auto& group = go.AddComponent<engine::CanvasGroup>();
        group.alpha = 0;
        auto& host = go.AddComponent<Host>();
        host.StartRoutine(GameLoaderTransition::FadeRealTime(&group, 1, c.duration));
        for (int i = 0; i < c.frames; ++i) Frame(c.dt);
        EXPECT_NEAR(group.alpha, c.expected, 1e-5);
        go.Destroy();
        Frame();
    }
}

TEST_F(GameLoaderTransitionTest, TheCoverFadesInAfterItsDelayAndLiftsOnlyOnceTheBarShows100) {
    world.scenes().LoadScene("Holder");
    world.scenes().LoadScene("Splash", engine::LoadSceneMode::Additive);
    // A slow bar: its last five points take a quarter of a second, longer than the fade's delay.
    transition->progressBox->tweenDuration = 0.2f;
    // Game time at half speed: both fades and their delays count real time.
    world.time().setTimeScale(0.5);
    std::vector<float> alpha;
    int held = 0;
    for (int i = 0; i < 1200 && transition; ++i) {
        Frame();
        if (!transition) break;
        alpha.push_back(transition->canvasGroup->alpha);
        if (IsLoaded("Home") && transition->progressBox->currentValue() < 100) {
            ++held;
            EXPECT_FLOAT_EQ(alpha.back(), 1) << "the cover lifted before the bar showed 100";
            EXPECT_TRUE(IsLoaded("Splash"));
        }
    }
    // alpha[i] is read i + 1 frames after the cover's first frame: clear through the 0.1 s wait,
    // then halfway at 0.6 s (within two frames; without the wait it would be at 0.6).
    ASSERT_GT(alpha.size(), 60u);
    EXPECT_FLOAT_EQ(alpha[4], 0);
    EXPECT_NEAR(alpha[35], 0.5f, 0.04f);
    EXPECT_GE(held, 10) << "the bar should still be climbing after the next scene came in";
    EXPECT_FALSE(transition);
    Frame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Home"});
}

TEST_F(GameLoaderTransitionTest, TheSplashWaitsForTheGateThenTakesThePlayerIn) {
    PlaceGate();
    world.scenes().LoadScene("Holder");
    world.scenes().LoadScene("Splash", engine::LoadSceneMode::Additive);
    Frame();
    EXPECT_FLOAT_EQ(transition->canvasGroup->alpha, 0);
    Frames(75);  // 0.1 s, then a one-second fade in
    EXPECT_FLOAT_EQ(transition->canvasGroup->alpha, 1);

    Frames(300);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Holder", "Splash"})) << "behind a gate that is not ready";
    EXPECT_FALSE(transition->IsFinished);

    gate.ready = true;
    Frame();
    Frame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Splash"}) << "the stray scene closes as the load starts";
    ASSERT_TRUE(StepUntil([&] { return IsLoaded("Home"); }));
    EXPECT_TRUE(transition->IsFinished);

    ASSERT_TRUE(StepUntil([&] { return !transition; }));
    Frame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Home"});
    EXPECT_EQ(Active(), "Home");
}

}  // namespace
}  // namespace Quorvel
