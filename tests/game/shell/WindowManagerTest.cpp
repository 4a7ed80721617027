/*
 * Tests the stack of open dialogs and the dim background that is moved to sit directly below the
 * top one. CreateWindow() pushes a dialog; a close takes it off the stack at once, while its
 * object lives on through the close effect and its hook runs at the end. The tests therefore check
 * the stack straight after a call, and the fixture's count of hook runs per dialog after stepping
 * time. A dialog can refuse to close, and one that is destroyed or unloaded leaves without running
 * its hook.
 */
#include "game/shell/WindowManager.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/GameButton.h"

namespace Quorvel::testing {
namespace {

using WindowManagerTest = DialogTest;

TEST_F(WindowManagerTest, DialogsStackOverTheDimBackground) {
    std::vector<std::string> opened, left;
    manager->onWindowOpened.Connect(manager, [&](Window* w) { opened.push_back(w->windowName); });
    manager->onWindowClosed.Connect(manager, [&](Window* w) { left.push_back(w->windowName); });
    EXPECT_FALSE(background().activeSelf());

    Window& a = Open("A");
    Window& b = Open("B");
    EXPECT_EQ(opened, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(manager->GetTopWindow(), &b);
    EXPECT_TRUE(BackgroundDirectlyBelow(b));
    // Both dialogs share the background, so it has moved up between A and B and now lies over A.
    EXPECT_LT(a.gameObject().siblingIndex(), background().siblingIndex());
    EXPECT_TRUE(manager->backgroundAnimator->GetBool("Show"));
    EXPECT_EQ(a.gameObject().parent(), &container());
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(b.canvasGroup->alpha, 1);

    engine::Ref<Window> closingB(&b);
    ASSERT_TRUE(b.TryClose());
    // It has left the stack at once, while it still plays its close effect.
    EXPECT_FALSE(manager->isWindowShown("B"));
    // onWindowClosed fires with the removal from the stack, not at the end of the close effect.
    EXPECT_EQ(left, std::vector<std::string>{"B"});
    EXPECT_TRUE(BackgroundDirectlyBelow(a));
    StepSeconds(0.15);
    ASSERT_TRUE(closingB);
    EXPECT_LT(b.transform().localScale().x, 0.9f) << "shrinking away";
    EXPECT_LT(b.canvasGroup->alpha, 0.5f);
    EXPECT_EQ(hooks["B"], 0);
    // The hook has not run 0.15 s into the close and has run by 0.2 s, when the object is gone
    // too.
    StepSeconds(0.05);
    EXPECT_EQ(hooks["B"], 1);
    EXPECT_FALSE(closingB);

    ASSERT_TRUE(a.TryClose());
    EXPECT_FALSE(manager->isAnyWindowShown());
    EXPECT_FALSE(background().activeSelf());
    EXPECT_FALSE(manager->backgroundAnimator->GetBool("Show"));
}

TEST_F(WindowManagerTest, CloseAllClosesEveryDialogThatAgrees) {
    Window& a = Open("A");
    Window& b = Open("B");
    Window& c = Open("C");
    Step();
    // Closeable(false) hides the close button and makes the dialog refuse CloseAllWindows(), which
    // still closes the others.
    a.Closeable(false);
    EXPECT_FALSE(a.CloseButton->activeSelf());
    manager->CloseAllWindows();
    EXPECT_EQ(manager->WindowStack.size(), 1u);
    EXPECT_EQ(manager->GetTopWindow(), &a);
    EXPECT_TRUE(b.isClosing());
    EXPECT_TRUE(c.isClosing());
    EXPECT_TRUE(BackgroundDirectlyBelow(a));
    StepSeconds(0.3);
    EXPECT_EQ(hooks["B"], 1);
    EXPECT_EQ(hooks["C"], 1);
    EXPECT_EQ(hooks["A"], 0);

    a.Closeable(true);
    EXPECT_TRUE(a.CloseButton->activeSelf());
    manager->OnPress(false);
    EXPECT_FALSE(manager->isAnyWindowShown());
}

TEST_F(WindowManagerTest, AHookThatOpensTheNextDialogPutsItOnTop) {
    // The hook runs at the end of A's close, so the dialog it opens must end up on top with the
    // background moved below it.
    onHook["A"] = [this] { manager->CreateWindow("B"); };
    Window& a = Open("A");
    Step();
    a.Close();
    StepSeconds(0.3);
    ASSERT_NE(manager->GetTopWindow(), nullptr);
    EXPECT_EQ(manager->GetTopWindow()->windowName, "B");
    EXPECT_TRUE(BackgroundDirectlyBelow(*manager->GetTopWindow()));
}

TEST_F(WindowManagerTest, GetWindowFindsTheLowestOfAName) {
    Window& first = Open("A");
    Open("B");
    Window& second = Open("A");
    EXPECT_EQ(manager->GetWindow("A"), &first);
    EXPECT_EQ(manager->GetWindows("A"), (std::vector<Window*>{&first, &second}));
    EXPECT_EQ(manager->GetWindow("C"), nullptr);
    EXPECT_TRUE(manager->GetWindows("C").empty());
}

TEST_F(WindowManagerTest, AnUnknownNameOpensNothingButRefreshesTheBackground) {
    Window& a = Open("A");
    // Red plays the part of a stale colour: the failed calls must put kDimColor back even though
    // they open nothing.
    manager->backgroundObject->color = engine::Color{1, 0, 0, 1};
    EXPECT_EQ(manager->CreateWindow("Nope"), nullptr);
    EXPECT_EQ(manager->CreateWindow("Broken"), nullptr);
    EXPECT_EQ(manager->backgroundObject->color, ShellTemplates::kDimColor);
    EXPECT_EQ(manager->GetTopWindow(), &a);
}

TEST_F(WindowManagerTest, UnloadingTheSceneWithOpenDialogsRunsNoHooks) {
    Window& a = Open("A");
    Open("B");
    Step();
    a.Close();  // its final close is pending
    // The load takes A away in the middle of its close, and half a second of stepping shows that
    // the pending hook does not run later.
    world->scenes().LoadScene("Other");
    StepSeconds(0.5);
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(WindowManager::Instance(), nullptr);
}

TEST_F(WindowManagerTest, ADialogDestroyedByHandLeavesTheStack) {
    Window& a = Open("A");
    Window& b = Open("B");
    // Destroy() bypasses Close(), so the stack and background are corrected without running the
    // hook.
    b.gameObject().Destroy();
    Step();
    EXPECT_EQ(manager->GetTopWindow(), &a);
    EXPECT_TRUE(BackgroundDirectlyBelow(a));
    EXPECT_EQ(hooks["B"], 0);
}

TEST_F(WindowManagerTest, BadRegistryEntriesAreLoggedAtTheFirstFrame) {
    LogRecorder log;
    auto& other = ShellTemplates::BuildDialogLayer(world->CreateObject("More"),
                                                   {{"A", "DialogA"}, {"", ""}, {"Gone", ""}}, 20);
    EXPECT_EQ(log.Errors(), 0) << "checked at the first frame, not on wake";
    Step();
    // The empty entry is the second in the list and is reported as item 1, so the index counts
    // from zero.
    EXPECT_EQ(log.Errors("[WindowManager] 窗口注册表第 1 项为空，请检查 WindowManger 预制体的 Windows 列表。"), 1);
    EXPECT_EQ(log.Errors("[WindowManager] 窗口注册表项 'Gone' 的预制体引用为空（资源被删除/移动或 GUID 失配），"
                         "CreateWindow(\"Gone\") 无法打开该窗口。"),
              1);
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(other.CreateWindow("Gone"), nullptr);
    EXPECT_NE(other.CreateWindow("A"), nullptr);
    EXPECT_EQ(log.Infos("Gone"), 1) << "every request is logged";
}

}  // namespace
}  // namespace Quorvel::testing
