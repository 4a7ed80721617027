/*
 * Checks what the simple match dialogs say and what their buttons do to the running match. The
 * tests open a dialog by way of the match, wait until its opening has run, find its body by window
 * name and click its buttons at their place on the screen. The effects are then read from the
 * match, the wallet and the window manager. Texts that need no open dialog are checked directly.
 */
#include "game/match/MatchStandInWindows.h"

#include <gtest/gtest.h>

#include "MatchTestSupport.h"

namespace Quorvel::testing {
namespace {

class MatchStandInWindowsTest : public GameMatchTest {
public:
    // The body of the open dialog of that name, once it has had its first frame.
    MatchStandInWindow* Open(const std::string& name) {
        // Gives null when no such window is there, so callers assert on the result before using
        // it.
        Window* w = windows->GetWindow(name);
        return w ? w->gameObject().GetComponentInChildren<MatchStandInWindow>() : nullptr;
    }
    void ClickButton(MatchStandInWindow& body, const std::string& name) {
        engine::GameObject* button = body.gameObject().FindChild(name);
        // A failed assertion leaves just this helper and not the test that called it, so the test
        // runs on without the click.
        ASSERT_NE(button, nullptr) << name;
        Click(*button);
    }
    std::string Desc(MatchStandInWindow& body) { return body.DescText->text; }
};

TEST_F(MatchStandInWindowsTest, TheQuitQuestionNamesWhatIsAtStake) {
    struct Case {
        bool inMatch;
        int parked, wallet;
        const char* text;
    };
    const char* heart = "You lose 1 heart after exiting";
    const char* crown = "You will lose the crown after leaving";
    // In a match the parked crowns decide and the wallet is ignored; without one it is the other
    // way round. A parked count of 2 names the crown, but 4 names the heart, so having crowns is
    // not enough.
    const std::vector<Case> cases = {
        {true, 2, 0, crown}, {true, 0, 3, heart}, {true, 4, 0, heart}, {false, 0, 1, crown}, {false, 2, 0, heart},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inMatch ? "in a match" : "no match") + ", parked " + std::to_string(c.parked) +
                     ", wallet " + std::to_string(c.wallet));
        // Passing null makes the dialog see no running match, while the fixture's own match lives
        // on for the next case.
        GameMatch::InitSignleton(c.inMatch ? match : nullptr);
        GameMatch::lastCrown = c.parked;
        wallet->SetResourceValue(ResourceType::Crown, c.wallet);
        EXPECT_EQ(MatchStandInWindow::QuitQuestionText(), c.text);
    }
}

TEST_F(MatchStandInWindowsTest, LevelTitles) {
    EXPECT_EQ(MatchStandInWindow::LevelTitle(1), "Level  1");
    EXPECT_EQ(MatchStandInWindow::LevelTitle(600), "Level  600");
    // Past 600 the level file is drawn at random, so the title carries no number.
    EXPECT_EQ(MatchStandInWindow::LevelTitle(601), "Random Level");
}

TEST_F(MatchStandInWindowsTest, QuitEndsTheLevelOnceEvenWhenTappedTwice) {
    Start();
    Step(100);
    match->TryToQuitMatch();
    Step(400);
    MatchStandInWindow* question = Open(MatchStandInWindow::kQuitQuestion);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(Desc(*question), "You lose 1 heart after exiting");
    engine::GameObject* quit = question->gameObject().FindChild("QuitButton");
    ASSERT_NE(quit, nullptr);
    // Taken before the click, because the button shrinks with its dialog and its centre could no
    // longer be relied on.
    const engine::Vec2 at = CentreOf(*quit);
    Click(*quit);
    PressAt(at);  // a second tap while the question shrinks away
    ReleaseAt(at);
    Step(500);
    EXPECT_TRUE(match->isEnded());
    // A second tap that got through would show here as a second dialog or a second sound.
    EXPECT_EQ(Opened(MatchStandInWindow::kTryAgain), 1);
    EXPECT_EQ(Played("level_failed"), 1);
    EXPECT_FALSE(windows->isWindowShown(MatchStandInWindow::kQuitQuestion));
}

TEST_F(MatchStandInWindowsTest, StayClosesTheQuestionAndTheLevelGoesOn) {
    Start();
    match->TryToQuitMatch();
    Step(400);
    MatchStandInWindow* question = Open(MatchStandInWindow::kQuitQuestion);
    ASSERT_NE(question, nullptr);
    ClickButton(*question, "StayButton");
    Step(500);
    EXPECT_FALSE(windows->isAnyWindowShown());
    EXPECT_FALSE(match->isEnded());
    TapCell(0, 0);
    // The tap spent one of 20 moves, so the board takes input again after the dialog has closed.
    EXPECT_EQ(match->Moves(), 19) << "the level still plays";
}

TEST_F(MatchStandInWindowsTest, TryAgainWithoutHeartsStaysOpen) {
    Start();
    match->QuitMatch();
    Step(400);
    MatchStandInWindow* tryAgain = Open(MatchStandInWindow::kTryAgain);
    ASSERT_NE(tryAgain, nullptr);
    EXPECT_EQ(tryAgain->TitleLabel->text, "Level  20");

    // Emptied after the quit, since the start of the level already dealt with its own heart.
    wallet->SetResourceValue(ResourceType::Heart, 0);
    // A recognisable list: a retry that went ahead could replace it, so finding it unchanged shows
    // the button stopped early.
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    ClickButton(*tryAgain, "StartButton");
    Step(500);
    EXPECT_TRUE(windows->isWindowShown(MatchStandInWindow::kTryAgain)) << "no heart: no retry";
    ASSERT_TRUE(GameMatch::boosters.has_value());
    EXPECT_EQ(GameMatch::boosters->size(), 1u) << "nothing was taken or replaced";
    EXPECT_EQ(world->scenes().GetSceneByName("MatchLoader"), nullptr);
}

TEST_F(MatchStandInWindowsTest, TheResultShowsTheRecordedStarsAndScore) {
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2}])"));
    TapCell(0, 0);
    Step(3000);
    MatchStandInWindow* result = Open(MatchStandInWindow::kVictory);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->TitleLabel->text, "Level  20");
    // The star count can be negative, which the dialog shows as 0. The score is the blue pair at
    // 10 points each.
    EXPECT_EQ(Desc(*result), "Level complete!\nStars: " + std::to_string(std::max(0, starBar->StarCount())) +
                                 "   Score: 20");
    EXPECT_EQ(wallet->GetResourceValue(ResourceType::CurrentLevel), 20) << "the stand-in gives no reward";
}

}  // namespace
}  // namespace Quorvel::testing
