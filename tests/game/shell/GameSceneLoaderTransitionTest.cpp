/*
 * Drives a scene loader that lives in its own cover scene through whole switches, one simulated
 * frame at a time. The fixture registers small scenes; loading "Cover" builds the component and
 * publishes it in `transition`, whose loss the tests read as the end of the switch. The expected
 * order is fixed: other scenes close, the cover turns opaque, the next scene loads, the bar shows
 * 100, the cover fades and its scene goes.
 */
#include "game/shell/GameSceneLoaderTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

// "Cover" holds a GameSceneLoaderTransition from "Cover" to `next`.
class GameSceneLoaderTransitionTest : public testing::SceneSwitchFixture {
protected:
    GameSceneLoaderTransitionTest() {
        // The callback runs when "Cover" is loaded, not here, so a test can still change `next`
        // after construction, as long as it does so before that load.
        world.scenes().Register("Cover", [this](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("GameSceneLoaderTransition");
            auto& t = go.AddComponent<GameSceneLoaderTransition>();
            t.currentSceneName = "Cover";
            t.nextSceneName = next;
            AddCover(go, t);
            transition = &t;
        });
        for (const char* name : {"Next", "Stray1", "Stray2"}) world.scenes().Register(name, [](engine::Scene&) {});
        world.scenes().Register("Keeper", [](engine::Scene& s) {
            s.CreateObject("Kept").AddComponent<engine::CanvasGroup>();  // any component will do
        });
    }

    std::string next = "Next";
    // Turns false once the component is destroyed, so the loops can poll it without touching a
    // dead object.
    engine::Ref<GameSceneLoaderTransition> transition;
};

TEST_F(GameSceneLoaderTransitionTest, StraysCloseAtOnceThenTheCoverFinishesLoadsFadesAndLeaves) {
    world.scenes().LoadScene("Stray1");
    world.scenes().LoadScene("Keeper", engine::LoadSceneMode::Additive);
    // "Kept" leaves its scene before the switch begins, so closing "Keeper" must not take it
    // along.
    world.scenes().DontDestroyOnLoad(*world.Find("Kept"));
    world.scenes().LoadScene("Stray2", engine::LoadSceneMode::Additive);
    world.scenes().LoadScene("Cover", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->gameObject().scene(), &world.scenes().persistentScene());

    Frame();
    EXPECT_FLOAT_EQ(transition->canvasGroup->alpha, 0) << "its first frame clears the cover";
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Cover"}) << "every other scene is closed at the end of that frame";
    EXPECT_NE(world.Find("Kept"), nullptr) << "the persistent holder is never touched";

    ASSERT_TRUE(StepUntil([&] { return IsLoaded("Next"); }));
    EXPECT_TRUE(transition->IsFinished) << "finished in the frame the next scene has loaded";
    EXPECT_FLOAT_EQ(transition->canvasGroup->alpha, 1);
    EXPECT_TRUE(IsLoaded("Cover")) << "its own scene stays until the cover has faded out";

    ASSERT_TRUE(StepUntil([&] { return !transition; }));
    Frame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Next"});
    EXPECT_EQ(Active(), "Next");
    EXPECT_EQ(CountObjects("Cover"), 0);
}

TEST_F(GameSceneLoaderTransitionTest, TheCoverLiftsAndItsSceneGoesOnlyOnceTheBarShows100) {
    world.scenes().LoadScene("Cover");
    // A slow bar: its last five points take a quarter of a second, longer than the fade's delay.
    transition->progressBox->tweenDuration = 0.2f;
    int held = 0;
    for (int i = 0; i < 1200 && transition; ++i) {
        Frame();
        // `transition` is tested first because Frame may just have destroyed it. What remains are
        // the frames in which the next scene is in and the bar still climbs; `held` counts them,
        // so the two checks below can't pass by never running.
        if (!transition || !IsLoaded("Next") || transition->progressBox->currentValue() >= 100) continue;
        ++held;
        EXPECT_FLOAT_EQ(transition->canvasGroup->alpha, 1) << "the cover lifted before the bar showed 100";
        EXPECT_TRUE(IsLoaded("Cover")) << "its scene went before the bar showed 100";
    }
    EXPECT_FALSE(transition);
    EXPECT_GE(held, 10) << "the bar should still be climbing after the next scene came in";
    Frame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Next"});
}

TEST_F(GameSceneLoaderTransitionTest, AnUnknownNextSceneGivesUpAndLeavesThePlayerWhereTheyAre) {
    next = "NoSuchScene";
    world.scenes().LoadScene("Cover");
    // Recorded from after the load on, so the one error counted has to come from the frames that
    // follow.
    testing::LogRecorder log;
    Frames(3);
    EXPECT_EQ(log.Errors("NoSuchScene"), 1);
    EXPECT_FALSE(transition);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Cover"});
}

}  // namespace
}  // namespace Quorvel
