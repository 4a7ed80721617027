/*
 * Plays tutorials written as JSON inside small levels, and checks which taps they let through,
 * what they show and what they save. A test usually calls Begin with a level, taps cells, buttons
 * or the screen, then reads the current step, the moves left (20 at the start, 19 after one played
 * tap) and the saved id. The step counter moves at once but the next step shows only after 250 ms,
 * so tests run 300 ms before they act on it. Some tests call the tutorial or its masks directly,
 * to reach states that taps can't.
 */
#include "game/match/tutorial/MatchTutorial.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/match/MatchHooks.h"
#include "TutorialTestSupport.h"

namespace Quorvel::testing {

namespace {

using TutorialType = TutorialInfo::TutorialType;

// One row of the seen-id table. An empty saved means the key is never written, which is different
// from a saved 0. savedAfter is read only when shown is true; otherwise the test expects saved to
// be unchanged.
struct SeenCase {
    const char* name;
    std::optional<int> saved;
    int id;
    bool shown;
    int savedAfter;
};

// A tutorial shows when its id is greater than the saved one: 4 over 3 shows, 3 over 3 does not,
// and with nothing saved id 1 shows.
const SeenCase kSeenCases[] = {
    {"NothingSaved", std::nullopt, 1, true, 1},
    {"SameIdSaved", 3, 3, false, 3},
    {"LowerIdSaved", 3, 4, true, 4},
};

// TutorialTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TutorialSeenTest : public TutorialTest, public ::testing::WithParamInterface<SeenCase> {};

}  // namespace

TEST_P(TutorialSeenTest, ShowsOnlyAboveTheSavedIdAndSavesItsOwnAfterTheLastStep) {
    const SeenCase& c = GetParam();
    // Written before Begin, because the tutorial decides whether to show while the match starts.
    if (c.saved) PlayerPrefsHelper::SetInt(Game_Config::LastSeenTutorialKey, *c.saved);
    Begin(PairLevelWith(Tutorial(c.id, std::string(kTapPair) + "," + kShowGoal)));
    ASSERT_EQ(Active(), c.shown);
    EXPECT_EQ(Shown(tutorial->tutorialWindow), c.shown);
    EXPECT_EQ(MatchTutorialHooks::Active(), c.shown) << "the match asks the tutorial through its hooks";
    if (!c.shown) {
        EXPECT_EQ(SavedId(), c.saved);
        return;
    }
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 19) << "the lit pair is a played tap";
    ASSERT_TRUE(Active());
    EXPECT_EQ(SavedId(), c.saved) << "nothing is saved before the last step";
    // Waits out the 250 ms gap, since a screen tap made before the second step shows would not
    // count.
    Step(300);
    TapScreen();
    EXPECT_FALSE(Active());
    EXPECT_EQ(SavedId(), c.savedAfter);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saved, TutorialSeenTest, ::testing::ValuesIn(kSeenCases),
                         [](const ::testing::TestParamInfo<SeenCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, LeavingMidTutorialSavesNothingAndTheHooksReadNoTutorial) {
    Begin(PairLevelWith(Tutorial(5, std::string(kTapPair) + "," + kShowGoal)));
    TapCell(0, 0);
    ASSERT_TRUE(Active());
    // Gone while the next step waits to show: the wait ends with it.
    tutorial->gameObject().Destroy();
    // Longer than the 250 ms wait, so a show left pending by the destroyed tutorial would run
    // inside this step.
    Step(400);
    EXPECT_EQ(SavedId(), std::nullopt);
    EXPECT_FALSE(MatchTutorialHooks::Active());
    // Tests whether the hook itself is empty; it is not called.
    EXPECT_FALSE(MatchTutorialHooks::NextStep) << "the hooks went with the tutorial";
    EXPECT_EQ(SavedId(), std::nullopt);
}

TEST_F(TutorialTest, EmptyStepsAreNeverActiveAndSaveNothing) {
    Begin(PairLevelWith(Tutorial(2, "")));
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Shown(tutorial->tutorialWindow));
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 19) << "the board plays as without a tutorial";
    EXPECT_EQ(SavedId(), std::nullopt);
}

// A row of three reds at (2,3), (3,3), (4,3) on a 5 x 4 board; nothing else pairs.
TEST_F(TutorialTest, AStepWithCellsTakesOnlyItsFirstCell) {
    // Column-major, each column bottom to top.
    const std::vector<int> cells = {2, 4, 5, 6,  4, 5, 6, 2,  5, 6, 2, 3,  6, 2, 4, 3,  2, 4, 5, 3};
    const std::string step =
        R"({"type":7,"items":[{"x":2,"y":3},{"x":3,"y":3},{"x":4,"y":3}],"showHand":true,"handPosition":{"x":2,"y":3}},)";
    // Cells are indexed x * 4 + y, so (2,3), (3,3) and (4,3) are entries 11, 15 and 19, each a 3.
    // The goal of 99 keeps the level open through these taps.
    Begin(LevelText(5, 4, cells, R"("goals":[{"type":7,"count":99}],"tutorial":)" + Tutorial(1, step + kShowGoal)));
    ASSERT_TRUE(Active());
    // Both cells belong to the red group, so without the tutorial either tap would be a played
    // move.
    for (int x : {3, 4}) {
        TapCell(x, 3);
        EXPECT_EQ(match->Moves(), 20) << "a later listed cell is only lit: " << x;
        EXPECT_EQ(tutorial->currentStep, 0);
    }
    TapCell(1, 0);
    EXPECT_EQ(match->Moves(), 20) << "a cell off the list is under the dim";
    TapCell(2, 3);
    EXPECT_EQ(match->Moves(), 19);
    EXPECT_EQ(tutorial->currentStep, 1);
}

TEST_F(TutorialTest, WhichPiecesAStepAccepts) {
    // Three steps, at indices 0 to 2: no items key, an empty items list, and a type that is not a
    // cell step. The test sets currentStep by hand to ask about each one without playing through.
    Begin(PairLevelWith(Tutorial(1, std::string(R"({"type":7},{"type":7,"items":[]},{"type":1})"))));
    ASSERT_TRUE(Active());
    Item& pair = *At(0, 0);
    // This red has no red neighbour, so accepting it shows that the step's rule looks at its list
    // and not at whether the tap would match.
    Item& red = *At(1, 1);
    EXPECT_TRUE(tutorial->IsClickOnItemAcceptable(red)) << "no items: any piece";
    tutorial->currentStep = 1;
    EXPECT_TRUE(tutorial->IsClickOnItemAcceptable(red)) << "empty items: any piece";
    tutorial->currentStep = 2;
    EXPECT_FALSE(tutorial->IsClickOnItemAcceptable(pair)) << "a screen step takes no piece";
    // Index 3 is one past the last of three steps and -1 lies before the first; both must be
    // refused without reading a step.
    tutorial->currentStep = 3;
    EXPECT_FALSE(tutorial->IsClickOnItemAcceptable(pair)) << "past the last step";
    EXPECT_FALSE(tutorial->IsClickOnHammerAcceptable());
    tutorial->currentStep = -1;
    EXPECT_FALSE(tutorial->IsClickOnItemAcceptable(pair));
}

TEST_F(TutorialTest, AHammerStepTakesOnlyTheHammerAndEndsOnItsUse) {
    const std::string steps =
        R"({"type":3,"description":"The hammer","windowPosition":{"x":0.5,"y":0.5},"showHand":true,"handPosition":{"x":0.3,"y":-0.3}},)"
        R"({"type":7,"items":[{"x":3,"y":1}],"showHand":true,"handPosition":{"x":3,"y":1}})";
    Begin(PairLevelWith(Tutorial(10, steps)));
    ASSERT_TRUE(Active());
    EXPECT_TRUE(Shown(masks->hammerMask));
    EXPECT_FALSE(Shown(masks->anvilMask));
    EXPECT_TRUE(masks->background->IsInHole(CentreOf(buttons.hammer->gameObject()))) << "the hammer is tapped through the dim";

    Click(buttons.anvil);
    EXPECT_EQ(toolType(), ToolType::BlockPicker) << "the anvil button is under the dim";
    // Even a call that gets past the dim is refused by the match.
    match->ActiveAnvil();
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    EXPECT_EQ(tutorial->currentStep, 0);

    Activate(buttons.hammer);
    ASSERT_EQ(toolType(), ToolType::Hammer);
    // The tutorial moves on when the hammer is chosen, not when it strikes; the strike belongs to
    // the second step.
    EXPECT_EQ(tutorial->currentStep, 1);
    EXPECT_FALSE(Shown(masks->hammerMask)) << "the highlights go at once";
    EXPECT_TRUE(masks->itemsMasks.empty());
    Step(200);
    EXPECT_TRUE(masks->itemsMasks.empty()) << "the next step waits 250 ms";
    Step(100);
    ASSERT_EQ(masks->itemsMasks.size(), 1u);
    EXPECT_TRUE(Shown(tutorial->hand));

    // A hammer needs no group to strike, so only the tutorial can be what keeps the stock at 2
    // here.
    TapCell(2, 0);
    EXPECT_EQ(Stock(ResourceType::Hammer), 2) << "the hammer strikes only the step's first cell";
    TapCell(3, 1);
    EXPECT_EQ(Stock(ResourceType::Hammer), 1);
    EXPECT_FALSE(Active());
    EXPECT_EQ(SavedId(), 10);
    // The id is saved during the tap itself, but the match puts the picker back a frame later.
    Frame();
    EXPECT_EQ(toolType(), ToolType::BlockPicker) << "the use ended the tutorial, so the picker returns";
    EXPECT_EQ(match->Moves(), 20) << "a booster plays no move";
}

TEST_F(TutorialTest, AGoalStepBlocksTheBoardUntilTheScreenIsTapped) {
    Begin(PairLevelWith(Tutorial(1, std::string(kShowGoal) + "," + kTapPair)));
    ASSERT_TRUE(Active());
    EXPECT_TRUE(Shown(masks->goalMask));
    EXPECT_TRUE(Shown(tutorial->screenClickHandler));
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 20) << "the click area lies over the board";
    // One tap does both: it is kept from the board, so the moves stay at 20, and it finishes step
    // 0.
    EXPECT_EQ(tutorial->currentStep, 1) << "and its tap moved the tutorial on";
    // In the gap before the next step, the fading dim still keeps the board.
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 20);
    Step(300);
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 19);
    EXPECT_FALSE(Active());
}

TEST_F(TutorialTest, AQuickSecondTapDoesNotPassAStepBeforeItShows) {
    Begin(PairLevelWith(Tutorial(1, std::string(kShowGoal) + "," + kShowGoal + "," + kTapPair)));
    TapScreen();
    TapScreen();
    // The second tap falls in the gap, when step 1 is current but not yet shown, so the counter
    // stays at 1 instead of reaching 2.
    EXPECT_EQ(tutorial->currentStep, 1);
    Step(300);
    EXPECT_TRUE(Shown(tutorial->screenClickHandler));
    TapScreen();
    EXPECT_EQ(tutorial->currentStep, 2);
}

TEST_F(TutorialTest, TheScreenClickMovesOnOnlyFromScreenSteps) {
    Begin(PairLevelWith(Tutorial(1, std::string(kTapPair) + "," + kShowGoal)));
    // Called directly, past the click area, so the handler itself must check the kind of step.
    tutorial->OnClickedOnScreen();
    EXPECT_EQ(tutorial->currentStep, 0) << "a cell step waits for its cell";
    TapCell(0, 0);
    Step(300);
    tutorial->OnClickedOnScreen();
    EXPECT_FALSE(Active());
    tutorial->OnClickedOnScreen();  // after the end: nothing
    EXPECT_EQ(SavedId(), 1);
}

TEST_F(TutorialTest, ALaterMoveOvertakesTheDelayedShowAndAClosedTutorialShowsNothing) {
    Begin(PairLevelWith(Tutorial(1, std::string(kShowGoal) + "," + kShowGoal + "," + kTapPair)));
    (void)tutorial->NextStep();
    (void)tutorial->NextStep();
    // No time passes between the two calls, so the second comes while the first one's delayed show
    // is still waiting.
    EXPECT_EQ(tutorial->currentStep, 2);
    Step(300);
    EXPECT_EQ(masks->itemsMasks.size(), 2u) << "the latest step shows, once";
    (void)tutorial->NextStep();
    EXPECT_FALSE(Active());
    // Outlasts the delay, so a show still waiting when the last step ended would have appeared by
    // now.
    Step(300);
    EXPECT_FALSE(Shown(tutorial->tutorialWindow));
    EXPECT_FALSE(DimShown());
    EXPECT_TRUE(masks->itemsMasks.empty());
}

// The offset from the centre is fixed in units on a 1920-high interface. At 540 pixels the width
// is 1080 units, and 0.75 lies 270 units right of centre. At 810 the width is 1620, so the same
// 270 units give 0.5 + 270 / 1620, about 0.667.
TEST_F(TutorialTest, TheArrowsAnchorKeepsItsOffsetInInterfaceUnits) {
    const std::string step = R"({"type":2,"showArrow":true,"arrowPosition":{"x":0.75,"y":0.8},"arrowRotation":30})";
    struct Case {
        int screenWidth;
        float anchorX;
    };
    for (const Case c : {Case{540, 0.75f}, Case{810, 0.5f + 0.25f * 540 / 810}}) {
        engine::Screen::SetSize(c.screenWidth, 960);
        tutorial = nullptr;
        Begin(PairLevelWith(Tutorial(1, step)));
        auto* rt = tutorial->arrow->GetComponent<engine::RectTransform>();
        EXPECT_NEAR(tutorial->tutorialWindow->GetComponent<engine::RectTransform>()->rect().width,
                    1920.f * c.screenWidth / 960, 0.5f);
        EXPECT_NEAR(rt->anchorMin().x, c.anchorX, 1e-4) << c.screenWidth;
        EXPECT_NEAR(rt->anchorMax().y, 0.8f, 1e-4);
        // The level's arrowRotation of 30 is applied with its sign turned.
        EXPECT_FLOAT_EQ(tutorial->arrow->transform().localRotation(), -30);
        // The tutorial and its match both go before the next pass, which builds a new pair at the
        // other screen width.
        tutorial->gameObject().Destroy();
        match->gameObject().Destroy();
        Frame();
    }
}

TEST_F(TutorialTest, TheHandPointsAtThePieceOrStaysWhereItWas) {
    const std::string steps =
        R"({"type":7,"items":[{"x":0,"y":0}],"showHand":true,"handPosition":{"x":0,"y":0}},)"
        R"({"type":7,"showHand":true,"handPosition":{"x":9,"y":9}})";
    Begin(PairLevelWith(Tutorial(1, steps)));
    // Positions are copied as values before the tap, because the tap removes the piece.
    const engine::Vec3 piece = At(0, 0)->transform().position();
    const engine::Vec3 hand = tutorial->hand->transform().position();
    // The hand sits 0.2 right of and 0.2 below the piece's position, not on it.
    EXPECT_NEAR(hand.x, piece.x + 0.2f, 1e-3);
    EXPECT_NEAR(hand.y, piece.y - 0.2f, 1e-3);
    TapCell(0, 0);
    Step(300);
    ASSERT_EQ(tutorial->currentStep, 1);
    EXPECT_TRUE(Shown(tutorial->hand));
    const engine::Vec3 kept = tutorial->hand->transform().position();
    EXPECT_NEAR(kept.x, hand.x, 1e-3) << "no piece at the hand's cell: the hand stays";
    EXPECT_NEAR(kept.y, hand.y, 1e-3);
}

TEST_F(TutorialTest, TheDimFadesInOverAFifthOfASecondAndOutBeforeItHides) {
    Begin(PairLevelWith(Tutorial(1, std::string(kTapPair) + "," + kShowGoal)));
    ASSERT_TRUE(DimShown());
    EXPECT_LT(DimAlpha(), 0.1f);
    Step(100);
    EXPECT_GT(DimAlpha(), 0.2f);
    EXPECT_LT(DimAlpha(), 0.5f);
    // 100 + 120 is 220 ms, just past the 200 ms fade, so the dim stands at its full 0.7.
    Step(120);
    EXPECT_FLOAT_EQ(DimAlpha(), 0.7f);

    // Shown again while dimmed: at full strength at once.
    masks->ShowMask(false, false, false, false, true, false, {});
    // Read with no frame in between: a fade that started again would show a lower value here.
    EXPECT_FLOAT_EQ(DimAlpha(), 0.7f);

    masks->HideMask();
    EXPECT_TRUE(DimShown()) << "the dim fades out first";
    Step(100);
    EXPECT_GT(DimAlpha(), 0.2f);
    EXPECT_LT(DimAlpha(), 0.5f);
    Step(120);
    EXPECT_FALSE(DimShown());
    EXPECT_FALSE(Shown(masks->goalMask));
}

}  // namespace Quorvel::testing

namespace Quorvel::testing {

TEST_F(TutorialTest, CellsAreLitOnlyWhereAPieceStandsWithTheMaskOfItsSize) {
    // The size decides both the cells the farm covers and the mask it gets, so these settings are
    // registered before the level loads.
    ItemSettings big;
    big.width = big.height = 2;
    big.staticObject = true;
    StandIn(ItemType::PotatoFarm, big);
    // A 2 x 2 farm on (0,0)-(1,1), then a blue pair and two lone blocks; (3,1) is a hole.
    const std::vector<int> cells = {ToInt(ItemType::PotatoFarm), 0, 0, 0, 2, 2, 3, 1};
    // Five cells are listed: the farm, a block, the hole at (3,1), and one beyond each side of the
    // board. The first two alone get masks, in list order.
    const std::string step =
        R"({"type":1,"items":[{"x":0,"y":0},{"x":2,"y":1},{"x":3,"y":1},{"x":9,"y":0},{"x":-1,"y":0}]})";
    Begin(LevelText(4, 2, cells, R"("goals":[{"type":6,"count":99}],"tutorial":)" + Tutorial(1, step)));
    ASSERT_TRUE(Active());
    ASSERT_EQ(masks->itemsMasks.size(), 2u) << "the hole and the cells off the board get nothing";
    engine::GameObject& farm = *masks->itemsMasks[0];
    engine::GameObject& block = *masks->itemsMasks[1];
    EXPECT_EQ(farm.name(), MatchTutorialBuilder::kItemMask);
    EXPECT_EQ(block.name(), MatchTutorialBuilder::kBlockMask);
    EXPECT_EQ(masks->background->holeCount(), 5u + 2u);
    EXPECT_TRUE(masks->background->IsInHole(CellOnScreen(2, 1)));
    // The lower half of the blue pair is not listed, so it stays dark: light follows the list, not
    // the group.
    EXPECT_FALSE(masks->background->IsInHole(CellOnScreen(2, 0)));
    // The farm's highlight covers its whole footprint.
    EXPECT_TRUE(masks->background->IsInHole(CellOnScreen(1, 1)));
    EXPECT_TRUE(masks->background->IsInHole(CellOnScreen(0, 0)));
    EXPECT_FALSE(masks->background->IsInHole(CellOnScreen(3, 0)));
}

}  // namespace Quorvel::testing

namespace Quorvel::testing {

TEST_F(TutorialTest, AQuitWhileThePreLevelBoostersLandShowsNoTutorial) {
    // Set before Begin, because a booster that has to land holds back the start of the match and
    // leaves time to quit.
    GameMatch::boosters = std::vector<ItemType>{ItemType::HorizontalRocket};
    Begin(PairLevelWith(Tutorial(1, std::string(kTapPair) + "," + kShowGoal)));
    ASSERT_FALSE(match->isStarted()) << "the booster is still landing";
    match->QuitMatch();
    ASSERT_TRUE(match->isEnded());
    Step(3000);
    // The match still reaches its start after the quit. This shows the tutorial had its chance to
    // open and declined, rather than the test stopping too early.
    EXPECT_TRUE(match->isStarted());
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Shown(tutorial->tutorialWindow));
    EXPECT_FALSE(DimShown());
    EXPECT_EQ(SavedId(), std::nullopt) << "unseen, it shows next time";
}

}  // namespace Quorvel::testing
