/*
 * Follows a dialog through its show effect, its close and its hook. A dialog refuses to close in
 * its first frame; after that TryClose() takes it off the stack and swaps the show effect for the
 * close effect, and once the delay is over the hook runs and the object goes. Open() has already
 * run that first frame, so a further Step() is needed before a close is accepted. Tests choose the
 * delay by setting the fixture's closeDelay before Open().
 */
#include "game/shell/Window.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/GameButton.h"

namespace Quorvel::testing {
namespace {

using WindowTest = DialogTest;

TEST_F(WindowTest, ADialogGrowsFromATenthAndIsSeenFromItsFirstStep) {
    Window* w = manager->CreateWindow("A");
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0);
    EXPECT_EQ(w->windowName, "A");
    Step();  // a new tween does not step in the frame it was made
    Step();
    // The alpha is full after the first tween step while the scale is still growing, so the dialog
    // can be seen early.
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1);
    EXPECT_GT(w->transform().localScale().x, 0.1f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 1);
}

TEST_F(WindowTest, ACloseInTheFirstFrameIsRefused) {
    Window& a = Open("A");  // its first frame has just run
    EXPECT_FALSE(a.TryClose());
    EXPECT_FALSE(manager->CloseTopWindow());
    EXPECT_TRUE(manager->isWindowShown("A"));
    Step();
    EXPECT_TRUE(a.TryClose());
    EXPECT_FALSE(manager->isWindowShown("A"));
}

TEST_F(WindowTest, TheHookRunsInsideCloseWithoutDelayAndAfterTheDelayOtherwise) {
    closeDelay = 0;
    Window& a = Open("A");
    Step();
    int closedEvents = 0;
    a.onClosed.Connect([&] { ++closedEvents; }).Release();
    a.Close();
    // With no delay, the hook, the onClosed event and the start of destruction all happen before
    // Close() returns.
    EXPECT_EQ(hooks["A"], 1);
    EXPECT_TRUE(a.gameObject().IsDestroying());
    EXPECT_EQ(closedEvents, 1);

    closeDelay = 0.3f;
    Window& b = Open("B");
    Step();
    engine::Ref<Window> ref(&b);
    b.Close();
    // The loop gives up after one second, so a hook that never runs fails the check below instead
    // of hanging the test.
    const double start = Now();
    while (hooks["B"] == 0 && Now() < start + 1) Step();
    EXPECT_NEAR(Now() - start, 0.3, kFrame);
    Step();
    EXPECT_FALSE(ref);
}

// Once a close has begun, later closes are refused, so the body's hook (a scene switch, the
// next dialog) runs exactly once.
TEST_F(WindowTest, ASecondCloseIsRefusedAndTheHookRunsOnce) {
    struct Case {
        float delay;
        bool sameFrame;
    };
    // The second close comes a frame later, in the same frame, or in the same frame after a close
    // without delay. Zero delay with a step between is left out, because the dialog would be gone
    // and the reference to it would dangle.
    for (Case k : {Case{0.2f, false}, Case{0.2f, true}, Case{0, true}}) {
        hooks.clear();
        closeDelay = k.delay;
        Window& a = Open("A");
        Step();
        int closing = 0, left = 0;
        a.onClosing.Connect([&] { ++closing; }).Release();
        manager->onWindowClosed.Connect(&a, [&](Window*) { ++left; });
        ASSERT_TRUE(a.TryClose());
        if (!k.sameFrame) Step();
        EXPECT_FALSE(a.TryClose()) << "delay " << k.delay;
        manager->CloseAllWindows();
        EXPECT_FALSE(manager->CloseTopWindow());
        StepSeconds(0.5);
        EXPECT_EQ(hooks["A"], 1) << "delay " << k.delay << (k.sameFrame ? ", same frame" : "");
        EXPECT_EQ(closing, 1);
        EXPECT_EQ(left, 1);
    }
}

TEST_F(WindowTest, AClosingDialogTakesNoInputAndStopsGrowing) {
    sound = nullptr;
    Window& a = Open("A");
    Step(2);  // the show effect is under way
    const float grown = a.transform().localScale().x;
    ASSERT_LT(grown, 1);
    int clicks = 0;
    auto* closeButton = a.CloseButton->GetComponent<GameButton>();
    closeButton->onClick.Connect([&] { ++clicks; }).Release();
    a.HideAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // no dip: any growth is the show effect
    const size_t tweensBefore = world->tweens().activeCount();
    ASSERT_TRUE(a.TryClose());
    // One tween ends and two start, so the count rises by one.
    EXPECT_EQ(world->tweens().activeCount(), tweensBefore - 1 + 2) << "the show tween gives way to scale and fade";
    EXPECT_FALSE(a.canvasGroup->interactable);
    // From here neither value may rise: a show effect still running would push the scale or the
    // alpha up.
    float lastScale = a.transform().localScale().x, lastAlpha = a.canvasGroup->alpha;
    Tap(*a.CloseButton);
    EXPECT_EQ(clicks, 0) << "the close button of a closing dialog is dead";
    for (int i = 0; i < 8; ++i) {
        const float s = a.transform().localScale().x, alpha = a.canvasGroup->alpha;
        EXPECT_LE(s, lastScale + 1e-6f) << "the show effect was stopped";
        EXPECT_LE(alpha, lastAlpha + 1e-6f) << "nothing sets the alpha back to 1";
        lastScale = s;
        lastAlpha = alpha;
        Step();
    }
    EXPECT_LT(lastAlpha, 0.5f);
}

TEST_F(WindowTest, TappingTheCloseButtonClosesWithAClick) {
    engine::NullAudioBackend& backend = InstallSound();
    Window& a = Open("A");
    StepSeconds(0.3);
    Tap(*a.CloseButton);
    EXPECT_FALSE(manager->isAnyWindowShown());
    EXPECT_EQ(EffectsPlayed(backend), std::vector<std::string>{"click"});
    StepSeconds(0.3);
    EXPECT_EQ(hooks["A"], 1);
}

}  // namespace
}  // namespace Quorvel::testing
