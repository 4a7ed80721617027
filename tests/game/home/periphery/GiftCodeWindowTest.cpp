// The redeem-code dialog: the claim, the outcome toasts, and that nothing closes it or sends a
// second code while a redeem runs.
#include "game/home/periphery/GiftCodeWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeripheryTestSupport.h"
#include "engine/ui/Input.h"

namespace Quorvel {
namespace {

class GiftCodeWindowTest : public testing::PeripheryTest {
protected:
    GiftCodeWindowTest() { PlaceHome(); }

    GiftCodeWindow* OpenDialog() { return Open<GiftCodeWindow>(GiftCodeWindow::kName); }
    static Window& Shell(GiftCodeWindow& d) { return *d.window.get(); }
    // Sets the text from code, which works even while the box is not interactable. That is how
    // "OTHER" gets into a locked box during a redeem.
    void Claim(GiftCodeWindow& d, const std::string& code) {
        d.giftCodeInput->SetText(code);
        Tap(d.claimButton->gameObject());
    }
    // The ways a player or the game may try to close the dialog.
    void TryEveryClose(GiftCodeWindow& d) {
        engine::Input::QueueBack();  // the home's back key asks the top dialog to close
        Step();
        windows->CloseAllWindows();
        d.OnClickClose();
        Shell(d).Close();
        // Gives a close that was wrongly let through the time to finish, so that the open count
        // would show it. After the outcome the same half second is enough for the back key to
        // bring the count to 0.
        StepSeconds(0.5);
    }

    testing::FakeRedeemController controller;
};

TEST_F(GiftCodeWindowTest, AClaimRunsBehindTheOverlayAndNothingClosesTheDialogUntilItsOutcome) {
    struct Case {
        bool ok;
        std::string message, toast;
    };
    // Both outcomes are tried with and without a message: a message is shown as it came, and an
    // empty one is replaced by the dialog's own success or failure text.
    for (const Case& c : {Case{true, "", GiftCodeWindow::kSuccessText},
                          Case{true, "This redeem code has already been used", "This redeem code has already been used"},
                          Case{false, "", GiftCodeWindow::kFailureText},
                          Case{false, "Your session has expired. Please sign in again",
                               "Your session has expired. Please sign in again"}}) {
        SCOPED_TRACE(c.toast);
        // A fresh controller per case, so codes sent in the case before do not count in this one.
        controller = {};
        controller.Install();
        overlay.clear();
        GiftCodeWindow* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->giftCodeInput->isFocused()) << "the box is ready to type in";

        // The blanks and the tab around the code are trimmed before it is sent, so the controller
        // sees just "SPRING-25".
        Claim(*dialog, "  SPRING-25 \t");
        EXPECT_EQ(controller.sent, (std::vector<std::string>{"SPRING-25"}));
        EXPECT_EQ(overlay, (std::vector<std::string>{"show Redeeming, please wait..."}));
        EXPECT_TRUE(dialog->isRedeeming());
        EXPECT_FALSE(dialog->claimButton->active());
        EXPECT_FALSE(dialog->closeButton->active());
        EXPECT_FALSE(dialog->giftCodeInput->interactable);

        TryEveryClose(*dialog);
        // An assert, not an expect: the lines below go on using the dialog pointer, which is of no
        // use once the dialog has closed.
        ASSERT_EQ(OpenCount(GiftCodeWindow::kName), 1) << "closed while the redeem runs";
        Claim(*dialog, "OTHER");
        EXPECT_EQ(controller.sent.size(), 1u) << "a second claim while one runs does nothing";
        // Drops whatever the refused attempts may have shown, so the next check sees the toasts of
        // the outcome alone.
        ClearToasts();

        controller.Finish(c.ok, c.message);
        EXPECT_EQ(Toasts(), (std::vector<std::string>{c.toast}));
        EXPECT_EQ(overlay.back(), "hide");
        EXPECT_FALSE(dialog->isRedeeming());
        EXPECT_TRUE(dialog->claimButton->active());
        EXPECT_TRUE(dialog->giftCodeInput->interactable);
        // Success empties the box. Failure leaves the text last put there, which is the "OTHER" of
        // the refused second claim and not the code that was sent.
        EXPECT_EQ(dialog->giftCodeInput->text(), c.ok ? "" : "OTHER") << "a failed code stays to be corrected";
        EXPECT_EQ(controller.finished.handlerCount(), 0u) << "the one-shot handler is gone";

        engine::Input::QueueBack();
        Step();
        StepSeconds(0.5);
        EXPECT_EQ(OpenCount(GiftCodeWindow::kName), 0) << "closable again";
        ClearToasts();
    }
}

TEST_F(GiftCodeWindowTest, ABlankCodeOrAMissingServiceIsToldAtOnce) {
    GiftCodeWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Two blanks trim to nothing, so the claim ends at the empty-code toast before an overlay is
    // shown.
    Claim(*dialog, "  ");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{GiftCodeWindow::kEmptyCodeText}));
    EXPECT_TRUE(overlay.empty());
    ClearToasts();

    Claim(*dialog, "SPRING-25");  // no SDK host: nothing to send it to
    EXPECT_EQ(Toasts(), (std::vector<std::string>{GiftCodeWindow::kServiceNotReadyText}));
    EXPECT_FALSE(dialog->isRedeeming());
    EXPECT_TRUE(Shell(*dialog).Closeable());
    ClearToasts();

    controller.Install();
    // The controller is installed now but the host is reported as absent, and that alone is enough
    // to refuse the claim.
    PeripheryHooks::SdkHostExists = [] { return false; };
    Claim(*dialog, "SPRING-25");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{GiftCodeWindow::kServiceNotReadyText}));
    EXPECT_TRUE(controller.sent.empty());
}

// A claim the controller would ignore (another redeem still runs) must not wait for an outcome:
// the one that comes belongs to the other code.
TEST_F(GiftCodeWindowTest, AClaimWhileAnotherRedeemRunsIsRefusedAndNeverTakesItsOutcome) {
    controller.Install();
    GiftCodeWindow* first = OpenDialog();
    ASSERT_NE(first, nullptr);
    Claim(*first, "FIRST");
    GiftCodeWindow* second = Open<GiftCodeWindow>(GiftCodeWindow::kName);  // opened over it by the controller
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // Removes the "show" entry of the first dialog's claim, so an empty list below speaks for the
    // second dialog alone.
    overlay.clear();

    Claim(*second, "SECOND");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{GiftCodeWindow::kAnotherRedeemText}));
    EXPECT_TRUE(overlay.empty()) << "no overlay for a claim that is not sent";
    EXPECT_FALSE(second->isRedeeming());
    EXPECT_EQ(controller.sent, (std::vector<std::string>{"FIRST"}));
    EXPECT_EQ(controller.finished.handlerCount(), 1u) << "only the first dialog listens";
    ClearToasts();

    // One outcome reaches one listener: the first dialog toasts it and unlocks, while the second
    // keeps its typed code for another try.
    controller.Finish(true, "");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{GiftCodeWindow::kSuccessText})) << "one outcome, shown once";
    EXPECT_EQ(second->giftCodeInput->text(), "SECOND");
    EXPECT_FALSE(first->isRedeeming());
}

TEST_F(GiftCodeWindowTest, ADialogDestroyedMidRedeemHidesTheOverlayAndHearsNoMore) {
    controller.Install();
    GiftCodeWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Claim(*dialog, "SPRING-25");
    Shell(*dialog).gameObject().Destroy();  // the scene goes, say
    Step();
    // No outcome has come yet, so this "hide" comes from the dialog's teardown. Without it the
    // overlay would stay up with nobody left to take it down.
    EXPECT_EQ(overlay, (std::vector<std::string>{"show Redeeming, please wait...", "hide"}));
    EXPECT_EQ(controller.finished.handlerCount(), 0u);
    ClearToasts();
    controller.Finish(true, "");
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(GiftCodeWindowTest, AnOutcomeRaisedInsideTheRedeemCallIsShown) {
    // The outcome arrives before the redeem call returns. The dialog must therefore be listening
    // and have its overlay up before it makes the call, or the outcome would be lost or the "show"
    // would come after the "hide".
    controller.answerAtOnce = std::pair{false, std::string("This redeem code is not valid")};
    controller.Install();
    GiftCodeWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Claim(*dialog, "BAD\x01CODE");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"This redeem code is not valid"}));
    EXPECT_EQ(overlay, (std::vector<std::string>{"show Redeeming, please wait...", "hide"}));
    EXPECT_FALSE(dialog->isRedeeming());
    EXPECT_TRUE(Shell(*dialog).Closeable());
}

TEST_F(GiftCodeWindowTest, AClaimLandingAsTheDialogClosesSendsNothing) {
    controller.Install();
    GiftCodeWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->giftCodeInput->SetText("SPRING-25");
    Shell(*dialog).Close();  // the back key in the same frame as the tap
    // Calls the click handler directly, with no frame in between, so the dialog is closing but
    // still there when the claim lands.
    dialog->OnClickClaim();
    EXPECT_TRUE(controller.sent.empty());
    EXPECT_TRUE(overlay.empty());
}

TEST_F(GiftCodeWindowTest, TheBoxTakesAtMostSixtyFourCharacters) {
    GiftCodeWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The limit also holds for text set from code: 80 letters are cut to the first kCodeLimit, not
    // refused.
    dialog->giftCodeInput->SetText(std::string(80, 'A'));
    EXPECT_EQ(dialog->giftCodeInput->text(), std::string(GiftCodeWindow::kCodeLimit, 'A'));
}

}  // namespace
}  // namespace Quorvel
