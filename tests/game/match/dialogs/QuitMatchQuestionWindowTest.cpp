/*
 * Checks the question asked before a player leaves a match: what it says will be lost, and what
 * each answer does. The wording and pictures depend on whether a match is running and on the crown
 * count that applies then. The remaining tests follow the answer through: quitting ends the level
 * and offers a retry, staying lets it go on, and a level already won keeps its victory. The
 * closing signal carries the decision, true for quitting.
 */
#include "game/match/dialogs/QuitMatchQuestionWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"

namespace Quorvel::testing {
namespace {

class QuitMatchQuestionWindowTest : public MatchDialogTest {
public:
    QuitMatchQuestionWindow* Open() {
        return OpenDialog<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    }
};

TEST_F(QuitMatchQuestionWindowTest, TheQuestionNamesWhatIsAtStake) {
    struct Case {
        bool inMatch;
        int parked, wallet;
        int picture;  // the crown picture shown, -1 for the heart
    };
    // In a match the parked crowns count, otherwise the wallet's. One to three crowns show picture
    // 0 to 2, and any other number shows the heart. The third row has 3 crowns in the wallet but
    // none parked, so it must show the heart.
    const Case cases[] = {
        {true, 2, 0, 1}, {true, 3, 0, 2}, {true, 0, 3, -1}, {true, 4, 0, -1}, {false, 0, 1, 0}, {false, 2, 0, -1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inMatch ? "in a match" : "no match") + ", parked " + std::to_string(c.parked) +
                     ", wallet " + std::to_string(c.wallet));
        // Whether a current match is set decides which crown count the question reads, so it has
        // to be in place before the dialog opens.
        GameMatch::InitSignleton(c.inMatch ? match : nullptr);
        GameMatch::lastCrown = c.parked;
        wallet->SetResourceValue(ResourceType::Crown, c.wallet);
        QuitMatchQuestionWindow* question = Open();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->DescText->text, c.picture < 0 ? "You lose 1 heart after exiting"
                                                          : "You will lose the crown after leaving");
        EXPECT_EQ(question->heartImage->gameObject().activeSelf(), c.picture < 0);
        EXPECT_EQ(question->crownImage->gameObject().activeSelf(), c.picture >= 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(question->crowns[i]->activeSelf(), i == c.picture) << i;
        question->CloseWindow();
        // Lets the closed question go before the next row opens its own with new values.
        Step(400);
    }
}

TEST_F(QuitMatchQuestionWindowTest, QuitEndsTheLevelOnceEvenWhenTappedTwice) {
    Start();
    match->TryToQuitMatch();
    Step(400);
    auto* question = Top<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    ASSERT_NE(question, nullptr);
    // Two flags tell a signal that never came from one that came with the answer to stay.
    bool reported = false, quit = false;
    question->OnWindowClosed.Connect(question, [&](bool decided) {
        reported = true;
        quit = decided;
    });
    engine::GameObject* button = question->gameObject().FindChild("QuitButton");
    ASSERT_NE(button, nullptr);
    // Taken before the first click, because the button shrinks with the closing dialog. The second
    // tap is sent to this point on the screen, not to the button object.
    const engine::Vec2 at = CentreOf(*button);
    Click(*button);
    PressAt(at);  // a second tap while the question shrinks away
    ReleaseAt(at);
    Step(500);
    EXPECT_TRUE(match->isEnded());
    // One retry dialog and one failure sound show that the second tap did not end the level again.
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchTryAgainWindow), 1);
    EXPECT_EQ(Played("level_failed"), 1);
    EXPECT_FALSE(MusicIsPlaying());
    EXPECT_TRUE(reported);
    EXPECT_TRUE(quit);
}

TEST_F(QuitMatchQuestionWindowTest, StayClosesTheQuestionAndTheLevelGoesOn) {
    Start();
    match->TryToQuitMatch();
    Step(400);
    auto* question = Top<QuitMatchQuestionWindow>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    ASSERT_NE(question, nullptr);
    // Starts as true, so only a signal that reports staying can make the check below pass.
    bool quit = true;
    question->OnWindowClosed.Connect(question, [&](bool decided) { quit = decided; });
    ClickChild(*question, "StayButton");
    Step(500);
    EXPECT_FALSE(quit);
    EXPECT_FALSE(windows->isAnyWindowShown());
    EXPECT_FALSE(match->isEnded());
    TapCell(0, 0);
    // The tap costs one of the level's 20 moves, which shows that the board takes input again.
    EXPECT_EQ(match->Moves(), 19) << "the level still plays";
}

TEST_F(QuitMatchQuestionWindowTest, QuittingALevelThatHasAlreadyEndedOffersNoRetry) {
    // The goal is two pieces of one type, which a single tap collects, so the level is won before
    // the question is answered.
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2}])"));
    TapCell(0, 0);  // the win begins; the question is still up from before
    ASSERT_TRUE(match->isEnded());
    QuitMatchQuestionWindow* question = Open();
    ASSERT_NE(question, nullptr);
    question->QuitMatch();
    // The victory dialog arrives some time after the win. Waiting for it first gives a wrong retry
    // or failure sound the time to appear before the checks that follow.
    EXPECT_TRUE(StepUntilOpened(MatchDialogTemplates::kMatchVictoryWindow)) << "the win still gets its result";
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchTryAgainWindow), 0);
    EXPECT_EQ(Played("level_failed"), 0);
}

}  // namespace
}  // namespace Quorvel::testing
