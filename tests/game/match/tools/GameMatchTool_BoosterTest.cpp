/*
 * Taps the board with the hammer, boxing glove, anvil and dice, and reads the result from the
 * wallet's stock, the current tool type and the move counter. A test starts a match, activates a
 * tool through its button and taps a cell. A use that acts takes one unit, if there is one, and
 * hands input back to the block picker unless a tutorial is still running. Scripted tutorials are
 * installed before the button is pressed, because activation itself counts as a step.
 */
#include "game/match/tools/GameMatchTool_Booster.h"

#include "ToolTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/tools/GameMatchTool_Anvil.h"
#include "game/match/tools/GameMatchTool_BoxingGlove.h"
#include "game/match/tools/GameMatchTool_Dice.h"
#include "game/match/tools/GameMatchTool_Hammer.h"

namespace Quorvel::testing {
namespace {

// One row of the parameterised tests. The button is a pointer to member, since the buttons belong
// to a fixture that does not exist yet when the table is built.
struct Booster {
    const char* name;
    GameMatch::ToolType type;
    ResourceType resource;
    engine::Ref<MatchToolButton> MatchToolTemplates::ToolButtons::*button;
};

// The names also become the test name suffixes, so they must be unique and made of letters, digits
// or underscores.
const std::vector<Booster> kBoosters = {
    {"Hammer", GameMatch::ToolType::Hammer, ResourceType::Hammer, &MatchToolTemplates::ToolButtons::hammer},
    {"BoxingGlove", GameMatch::ToolType::BoxingGlove, ResourceType::BoxingGlove, &MatchToolTemplates::ToolButtons::boxingGlove},
    {"Anvil", GameMatch::ToolType::Anvil, ResourceType::Anvil, &MatchToolTemplates::ToolButtons::anvil},
    {"Dice", GameMatch::ToolType::Dice, ResourceType::Dice, &MatchToolTemplates::ToolButtons::dice},
};

class BoosterTest : public ToolTest, public ::testing::WithParamInterface<Booster> {
public:
    // Applies the row's member pointer to this fixture's own buttons.
    void ActivateParam() { Activate(buttons.*(GetParam().button)); }
};

TEST_P(BoosterTest, ActsOnceOnAReleaseUsesOneUnitAndPlaysNoMove) {
    const Booster& b = GetParam();
    StartMatch();
    ActivateParam();
    ASSERT_EQ(toolType(), b.type);
    ASSERT_NE(dynamic_cast<GameMatchTool_Booster*>(tool()), nullptr);
    const int moves = match->Moves();

    // Presses and holds are ignored, and so is a release on empty space.
    PressCell(3, 0);
    for (int i = 0; i < 5; ++i) Frame();
    ReleaseAt({4, 4});
    // Both units are still there, so neither the press, the held frames nor the release on empty
    // space was charged.
    EXPECT_EQ(Stock(b.resource), 2);
    EXPECT_EQ(toolType(), b.type);

    PressCell(3, 0);
    ReleaseCell(3, 0);
    EXPECT_EQ(Stock(b.resource), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker) << "back to the block picker";
    EXPECT_EQ(match->Moves(), moves) << "a booster plays no move";
    // The readings are repeated once the board has come to rest, so a charge or a move made late
    // by the effect would show.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(Stock(b.resource), 1);
    ExpectConsistent();
}

TEST_P(BoosterTest, AReleaseRightAfterAUseIsThePickersNotASecondUse) {
    // The used tool is in its close effect while the effect on the board still runs: the next
    // release goes to the block picker and uses nothing.
    const Booster& b = GetParam();
    StartMatch();
    ActivateParam();
    TapCell(3, 0);
    ASSERT_EQ(Stock(b.resource), 1);
    TapCell(2, 1);
    TapCell(3, 1);
    EXPECT_EQ(Stock(b.resource), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stock(b.resource), 1);
}

TEST_P(BoosterTest, DoesNothingWhileTheLevelIsNotRunning) {
    const Booster& b = GetParam();
    StartMatch();
    ActivateParam();
    // With no moves left the level no longer runs, yet the tool stays current, so the tap does
    // reach it and is refused there.
    match->Moves(0);
    TapCell(3, 0);
    EXPECT_EQ(Stock(b.resource), 2);
    EXPECT_EQ(toolType(), b.type);
}

TEST_P(BoosterTest, IgnoresTheTutorialsCellsExceptTheHammer) {
    // A ClickOnItems step listing (1, 0) first; the release is on (3, 0).
    const Booster& b = GetParam();
    StartMatch();
    ScriptedTutorial tutorial;
    // Activation takes the tutorial from step 0 to 1 and the use takes it from 1 to 2, which
    // leaves one step open at the end.
    tutorial.steps = 3;
    tutorial.anyCell = false;
    tutorial.cellX = 1;
    tutorial.cellY = 0;
    tutorial.acceptedTools = {static_cast<int>(b.type)};
    tutorial.Install();
    ActivateParam();
    ASSERT_EQ(toolType(), b.type);
    ASSERT_EQ(tutorial.current, 1) << "activating the tool moves the tutorial on";

    TapCell(3, 0);
    if (b.type == ToolType::Hammer) {
        EXPECT_EQ(Stock(b.resource), 2) << "the hammer strikes only the step's first cell";
        EXPECT_EQ(tutorial.current, 1);
        TapCell(1, 0);
    }
    // By now each tool has acted exactly once: the hammer on (1, 0), the others on (3, 0).
    EXPECT_EQ(Stock(b.resource), 1);
    EXPECT_EQ(tutorial.current, 2);
    // The tutorial has a step left, so the match keeps the tool current.
    EXPECT_EQ(toolType(), b.type);
}

INSTANTIATE_TEST_SUITE_P(Tools, BoosterTest, ::testing::ValuesIn(kBoosters),
                         [](const ::testing::TestParamInfo<Booster>& info) { return std::string(info.param.name); });

// The same cell is tapped twice and only the explodable flag differs, so the flag alone decides
// whether the hammer is spent.
TEST_F(ToolTest, TheHammerLeavesAPieceThatCannotExplodeAndStays) {
    StartMatch();
    Activate(buttons.hammer);
    At(3, 0)->explodable = false;
    TapCell(3, 0);
    EXPECT_EQ(Stock(ResourceType::Hammer), 2);
    EXPECT_EQ(toolType(), ToolType::Hammer);
    At(3, 0)->explodable = true;
    TapCell(3, 0);
    EXPECT_EQ(Stock(ResourceType::Hammer), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

TEST_F(ToolTest, AnEffectThatDoesNotActLeavesTheToolAndTheStock) {
    // The anvil refuses a column with a busy piece in it.
    StartMatch();
    Activate(buttons.anvil);
    // The busy piece is not the tapped one but its neighbour in column 0. Once it is unlocked, the
    // same tap goes through.
    At(0, 1)->Lock(nullptr);
    TapCell(0, 0);
    EXPECT_EQ(Stock(ResourceType::Anvil), 2);
    EXPECT_EQ(toolType(), ToolType::Anvil);
    At(0, 1)->Unlock(nullptr);
    TapCell(0, 0);
    EXPECT_EQ(Stock(ResourceType::Anvil), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

TEST_F(ToolTest, DuringAStepOfAnotherKindTheHammerAcceptsNoPiece) {
    StartMatch();
    ScriptedTutorial tutorial;
    tutorial.steps = 3;
    tutorial.acceptedTools = {static_cast<int>(ToolType::Hammer)};
    tutorial.Install();
    Activate(buttons.hammer);
    ASSERT_EQ(toolType(), ToolType::Hammer);
    // The step changes kind only after the hammer is current, so the activation has already been
    // counted and the tutorial stands at 1.
    tutorial.clickOnItems = false;
    TapCell(3, 0);
    TapCell(0, 0);
    EXPECT_EQ(Stock(ResourceType::Hammer), 2);
    EXPECT_EQ(tutorial.current, 1);
}

TEST_F(ToolTest, AUseOnTheTutorialsLastStepHandsBackToThePicker) {
    StartMatch();
    ScriptedTutorial tutorial;
    // Activation moves it to 1 and the use completes it. With no step left, the tool is released
    // as it would be outside a tutorial.
    tutorial.steps = 2;  // activate the hammer, then use it
    tutorial.acceptedTools = {static_cast<int>(ToolType::Hammer)};
    tutorial.Install();
    Activate(buttons.hammer);
    TapCell(3, 0);
    EXPECT_FALSE(tutorial.Active());
    EXPECT_EQ(Stock(ResourceType::Hammer), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

TEST_F(ToolTest, DuringATutorialTheBoosterStaysThroughItsStepsAndTheStockNeverGoesBelowZero) {
    // The match keeps the tool while the tutorial runs; refusing a use at 0 would strand a step
    // that asks for one more tap, since the player cannot put the tool away meanwhile.
    wallet->SetResourceValue(ResourceType::Hammer, 1);
    StartMatch();
    ScriptedTutorial tutorial;
    tutorial.steps = 4;  // activate, then three uses
    tutorial.acceptedTools = {static_cast<int>(ToolType::Hammer)};
    tutorial.Install();
    Activate(buttons.hammer);
    TapCell(3, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stock(ResourceType::Hammer), 0);
    EXPECT_EQ(toolType(), ToolType::Hammer);
    TapCell(2, 0);
    ASSERT_TRUE(Settle());
    // Activation and two uses make three steps. The next tap is the fourth and ends the tutorial,
    // which at last frees the tool.
    EXPECT_EQ(tutorial.current, 3);
    EXPECT_EQ(Stock(ResourceType::Hammer), 0);
    EXPECT_EQ(toolType(), ToolType::Hammer);
    TapCell(3, 1);
    EXPECT_FALSE(tutorial.Active());
    EXPECT_EQ(Stock(ResourceType::Hammer), 0);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

TEST_F(ToolTest, ASwitchDuringATutorialLeavesTheOldToolWithoutInput) {
    StartMatch();
    ScriptedTutorial tutorial;
    tutorial.steps = 4;
    // Both tools are accepted by the script, so the second activation is a real switch.
    tutorial.acceptedTools = {static_cast<int>(ToolType::Hammer), static_cast<int>(ToolType::Anvil)};
    tutorial.Install();
    Activate(buttons.hammer);
    // The Ref keeps track of the old tool after the switch, when tool() returns the anvil.
    engine::Ref<GameMatchTool> hammer(tool());
    Activate(buttons.anvil);
    ASSERT_EQ(toolType(), ToolType::Anvil);
    EXPECT_TRUE(hammer) << "the match closes no tool while a tutorial runs";
    TapCell(3, 0);
    EXPECT_EQ(Stock(ResourceType::Anvil), 1);
    EXPECT_EQ(Stock(ResourceType::Hammer), 2) << "only the current tool gets the pointer";
}

TEST_F(ToolTest, AShownBoosterClosesThroughItsFadeAndAnEarlyOneAtOnce) {
    StartMatch();
    Activate(buttons.hammer);
    // The Ref turns false when the tool is destroyed, so its end can be observed from outside.
    engine::Ref<GameMatchTool> early(tool());
    ASSERT_FALSE(early->isShown);
    Click(buttons.hammer);  // the active tool's button: back to the picker
    Frame();
    EXPECT_FALSE(early) << "a tool that had not finished showing is gone at once";

    Activate(buttons.hammer);
    engine::Ref<GameMatchTool> shown(tool());
    // The full show time plus 50 ms, so that the fade in has finished and isShown is set.
    Step(MatchToolTemplates::kShowSeconds * 1000 + 50);
    ASSERT_TRUE(shown->isShown);
    auto* panel = shown->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->alpha, 1, 1e-4) << "the panel has faded in";
    Click(buttons.hammer);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    EXPECT_TRUE(shown) << "the close fade plays first";
    // The factor 500 gives half the show time in milliseconds. The fade should be well under way
    // by then, and the bound of 0.9 leaves it plenty of room.
    Step(MatchToolTemplates::kShowSeconds * 500);
    EXPECT_LT(panel->alpha, 0.9f);
    // The panel belongs to the tool and is held by a raw pointer, so its alpha must not be read
    // after this step.
    Step(MatchToolTemplates::kShowSeconds * 1000 + 50);
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace Quorvel::testing
