/*
 * Opens the error box through the dialog manager and follows its two ways out, confirming and
 * dismissing. ShowBox passes two callbacks that bump the counters ok and closed, so each test can
 * tell which action ran and how often. The confirm action runs at the tap, whereas the close
 * action waits until the window is destroyed.
 */
#include "game/shell/ErrorWindow.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "game/shell/GameButton.h"

namespace Quorvel::testing {
namespace {

class ErrorWindowTest : public DialogTest {
protected:
    Window* ShowBox() {
        Window* w = manager->ShowErrorBox("Could not save", "Oops", "Retry", [this] { ++ok; }, [this] { ++closed; });
        StepSeconds(0.3);
        return w;
    }
    GameButton& OkButton(Window& w) { return *w.gameObject().FindChild("Body/OkButton")->GetComponent<GameButton>(); }
    int ok = 0, closed = 0;
};

TEST_F(ErrorWindowTest, ShowsItsTexts) {
    Window* w = ShowBox();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(manager->IsErrorBoxShown());
    auto* titled = dynamic_cast<TitledWindow*>(w);
    auto* body = dynamic_cast<ErrorWindow*>(w->Content.get());
    ASSERT_TRUE(titled && body);
    EXPECT_EQ(titled->BuildingTitleLabel->text, "Oops");
    EXPECT_EQ(body->DescLabel->text, "Could not save");
    EXPECT_EQ(body->OkLabel->text, "Retry");
    EXPECT_EQ(body->window.get(), w);
}

TEST_F(ErrorWindowTest, ConfirmingRunsOnlyTheOkAction) {
    Window* w = ShowBox();
    Tap(OkButton(*w).gameObject());
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(manager->IsErrorBoxShown());
    // Runs well past the closing time, so a late close action or a repeated ok action would show
    // up in the counters.
    StepSeconds(0.5);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(ErrorWindowTest, DismissingRunsTheCloseActionOnceTheDialogIsGone) {
    Window* w = ShowBox();
    // The reference turns false once the window is destroyed. The raw pointer w must not be used
    // after that point.
    engine::Ref<Window> ref(w);
    Tap(*w->CloseButton);
    EXPECT_FALSE(manager->IsErrorBoxShown());
    EXPECT_EQ(closed, 0) << "not during the close effect";
    StepSeconds(0.1);
    Tap(*w->CloseButton);  // a second tap while it fades
    // The box is still fading 0.1 s after the first tap, so w is still valid and the second tap
    // must not trigger or double the action.
    EXPECT_EQ(closed, 0);
    StepSeconds(0.3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ok, 0);
}

TEST_F(ErrorWindowTest, NoBoxWithoutItsRegistryEntry) {
    // This layer registers only dialog A, so there is no error box to build and the call returns
    // null instead of a window.
    auto& bare = ShellTemplates::BuildDialogLayer(world->CreateObject("Bare"), {{"A", "DialogA"}}, 30);
    EXPECT_EQ(bare.ShowErrorBox("x", "y", "z", nullptr, nullptr), nullptr);
    EXPECT_FALSE(bare.IsErrorBoxShown());
}

}  // namespace
}  // namespace Quorvel::testing
