/*
 * Follows a save problem from its report to the error box on screen. Report keeps the problem in
 * static state, and a placed notice waits until a scene with a dialog layer is up, shows the
 * message once, clears the pending problem and destroys itself. With nothing reported it goes away
 * without a box.
 */
#include "game/shell/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "game/shell/ErrorWindow.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::testing {
namespace {

using Problem = SaveProblemNotice::Problem;

class SaveProblemNoticeTest : public ShellUiTest {
protected:
    // The pending problem is static and would carry over from one test to the next, so it is
    // cleared on both sides of each test.
    SaveProblemNoticeTest() { SaveProblemNotice::Reset(); }
    ~SaveProblemNoticeTest() override { SaveProblemNotice::Reset(); }

    // The scene with dialogs comes later, as the home scene does after the first scenes.
    WindowManager& OpenDialogs() {
        WindowManager& manager = ShellTemplates::BuildDialogLayer(
            world->CreateObject("Dialogs"), {{"ErrorWindow", ShellTemplates::kErrorWindow}}, 10);
        Step(2);
        return manager;
    }
    static ErrorWindow* Box(WindowManager& manager) {
        // The result is null both when no such window is open and when its content is of another
        // type, so the caller asserts before using it.
        Window* w = manager.GetWindow(WindowManager::kErrorWindowName);
        return w ? dynamic_cast<ErrorWindow*>(w->Content.get()) : nullptr;
    }
};

TEST_F(SaveProblemNoticeTest, ShowsTheBoxOnceDialogsAreUpThenRemovesItself) {
    // A Ref, since the notice destroys itself and the test must still be able to ask whether it is
    // alive.
    engine::Ref<SaveProblemNotice> notice(&Place<SaveProblemNotice>("SaveProblemNotice"));
    Step(3);
    // Reported after the notice was placed: the save store loads while the first scene wakes.
    SaveProblemNotice::Report(Problem::Unreadable, "prefs.damaged-20261227-221405Z.db");
    Step(3);
    EXPECT_TRUE(notice.IsAlive()) << "it waits for a scene with dialogs";

    WindowManager& manager = OpenDialogs();
    ErrorWindow* box = Box(manager);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DescLabel->text, SaveProblemNotice::MessageFor(Problem::Unreadable, "prefs.damaged-20261227-221405Z.db"));
    EXPECT_NE(box->DescLabel->text.find("prefs.damaged-20261227-221405Z.db"), std::string::npos);
    EXPECT_EQ(dynamic_cast<TitledWindow*>(box->window.get())->BuildingTitleLabel->text, SaveProblemNotice::kTitle);
    EXPECT_FALSE(notice.IsAlive());
    EXPECT_EQ(SaveProblemNotice::Pending(), Problem::None);
    EXPECT_EQ(manager.GetWindows(WindowManager::kErrorWindowName).size(), 1u) << "shown once";
}

TEST_F(SaveProblemNoticeTest, NothingReportedShowsNothing) {
    engine::Ref<SaveProblemNotice> notice(&Place<SaveProblemNotice>("SaveProblemNotice"));
    WindowManager& manager = OpenDialogs();
    EXPECT_FALSE(manager.IsErrorBoxShown());
    EXPECT_FALSE(notice.IsAlive());
}

TEST_F(SaveProblemNoticeTest, NotSavingOutweighsAFreshStart) {
    struct Row {
        std::vector<Problem> reports;
        Problem pending;
    };
    // The pair is reported in both orders: a rule where the last report wins would fail the second
    // row, and one where the first wins would fail the first.
    for (const Row& r : {Row{{Problem::Unreadable, Problem::NotSaving}, Problem::NotSaving},
                         Row{{Problem::NotSaving, Problem::Unreadable}, Problem::NotSaving},
                         Row{{Problem::Unreadable}, Problem::Unreadable}, Row{{}, Problem::None}}) {
        SaveProblemNotice::Reset();
        for (Problem p : r.reports) SaveProblemNotice::Report(p);
        EXPECT_EQ(SaveProblemNotice::Pending(), r.pending);
        EXPECT_EQ(SaveProblemNotice::PendingMessage().empty(), r.pending == Problem::None);
    }
}

TEST_F(SaveProblemNoticeTest, AnUndecodableSavedEntryIsReported) {
    // Stored before the helper is placed, because the helper loads the entry on placement and
    // reports at once, with no frame stepped.
    store->SetString(PlayerPrefsHelper::kEntryKey, "not the saved form");
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    EXPECT_EQ(SaveProblemNotice::Pending(), Problem::Unreadable);
    EXPECT_NE(SaveProblemNotice::PendingMessage().find("data folder"), std::string::npos);
}

}  // namespace
}  // namespace Quorvel::testing
