/*
 * Steps a fade-in by hand and reads the canvas group's alpha and the finished flag between frames,
 * so each expectation depends on how many steps ran before it. The second case leaves the group
 * unset and expects one logged error and a finished flag after a single frame.
 */
#include "game/shell/SceneLoaderTransition_FadeIn.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

TEST(SceneLoaderTransition_FadeInTest, FadesFromClearToOpaqueWithTheDefaultEaseThenFinishes) {
    engine::World w;
    w.scenes().Register("S", [](engine::Scene&) {});
    w.scenes().LoadScene("S");
    engine::GameObject& go = w.CreateObject("Fade");
    auto& group = go.AddComponent<engine::CanvasGroup>();
    // Starting opaque proves that the 0 read after the first frame was written by the fade.
    group.alpha = 1;
    auto& fade = go.AddComponent<SceneLoaderTransition_FadeIn>();
    fade.duration = 1;
    fade.canvasGroup = &group;

    w.Step(0.25);
    EXPECT_FLOAT_EQ(group.alpha, 0) << "the first frame starts from clear";
    // The first step's 0.25 s does not count towards the fade: these two give 0.5 of the 1 s
    // duration, and the last two complete it.
    w.Step(0.25);
    w.Step(0.25);
    EXPECT_NEAR(group.alpha, engine::Evaluate(engine::kDefaultEase, 0.5f), 1e-4);
    EXPECT_FALSE(fade.IsFinished);
    w.Step(0.25);
    w.Step(0.25);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_TRUE(fade.IsFinished);
}

TEST(SceneLoaderTransition_FadeInTest, WithoutAGroupItSaysSoAndDoesNotHoldTheSwitch) {
    engine::World w;
    w.scenes().Register("S", [](engine::Scene&) {});
    w.scenes().LoadScene("S");
    testing::LogRecorder log;
    auto& fade = w.CreateObject("Fade").AddComponent<SceneLoaderTransition_FadeIn>();
    w.Step(0.1);
    EXPECT_TRUE(fade.IsFinished);
    EXPECT_EQ(log.Errors("canvas group"), 1);
}

}  // namespace
}  // namespace Quorvel
