/*
 * Builds the four booster buttons and checks them by clicks, wallet changes and elapsed time.
 * Tests about the buttons alone build a bar and run frames. Tests about switching tools call
 * StartMatch, which builds the bar, hands its tool list to a match and runs until the block picker
 * is the current tool. The fixture starts at level 20 with two of each booster, so a test changes
 * the wallet first when it needs a locked or empty button, then builds.
 */
#include "game/match/tools/MatchToolButton.h"

#include "ToolTestSupport.h"
#include "engine/render/SpriteAtlas.h"
#include "game/match/tools/GameMatchTool_Booster.h"
#include "game/match/tools/MatchToolButton_Booster.h"
#include "game/shell/Game_Config.h"

namespace Quorvel::testing {
namespace {

class MatchToolButtonTest : public ToolTest {
public:
    // The button must be a MatchToolButton_Booster, because the cast's result is dereferenced
    // directly.
    static MatchToolButton_Booster& Booster(const engine::Ref<MatchToolButton>& b) {
        return *dynamic_cast<MatchToolButton_Booster*>(b.get());
    }
    static std::string Label(const engine::Ref<MatchToolButton>& b) { return b->countText->text; }
    static const engine::Sprite* Badge(const engine::Ref<MatchToolButton>& b) { return b->countBGImage->sprite; }
};

TEST_F(MatchToolButtonTest, EachButtonUnlocksAtItsLevelInclusive) {
    struct Case {
        int level;
        bool hammer, glove, anvil, dice;
    };
    // Levels stand on both sides of each threshold: 9 and 10 for the hammer, 12 and 13 for the
    // glove, 16 and 17 for the anvil, 19 and 20 for the dice. 0 and 600 cover the ends.
    const std::vector<Case> cases = {
        {0, false, false, false, false},  {9, false, false, false, false}, {10, true, false, false, false},
        {12, true, false, false, false},  {13, true, true, false, false},  {16, true, true, false, false},
        {17, true, true, true, false},    {19, true, true, true, false},   {20, true, true, true, true},
        {600, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        wallet->SetResourceValue(ResourceType::CurrentLevel, c.level);
        // A new row per case, built after the level is set, so no button carries state over from
        // the previous level.
        engine::GameObject& row = engine::CreateUiObject(*bar, "Row");
        const auto b = MatchToolTemplates::BuildButtonBar(row);
        Frame();
        const std::vector<std::pair<const engine::Ref<MatchToolButton>*, bool>> expected = {
            {&b.hammer, c.hammer}, {&b.boxingGlove, c.glove}, {&b.anvil, c.anvil}, {&b.dice, c.dice}};
        for (auto [button, unlocked] : expected) {
            EXPECT_EQ((*button)->ShowButton(), unlocked) << (*button)->gameObject().name();
            EXPECT_EQ((*button)->ShowLock(), !unlocked) << (*button)->gameObject().name();
        }
        row.Destroy();
        Frame();
    }
}

TEST_F(MatchToolButtonTest, TheLockShowsTheLevelTheToolUnlocksAt) {
    wallet->SetResourceValue(ResourceType::CurrentLevel, 1);
    const auto b = MatchToolTemplates::BuildButtonBar(*bar);
    Frame();
    for (auto* button : {&b.hammer, &b.boxingGlove, &b.anvil, &b.dice}) {
        auto* label = (*button)->lockContainer->FindChild("Level")->GetComponent<engine::Label>();
        EXPECT_EQ(label->text, "Level " + std::to_string(Booster(*button).unlockLevel()));
    }
    // The loop proves only that label and unlockLevel() agree; this ties the glove's value to the
    // config constant as well.
    EXPECT_EQ(Booster(b.boxingGlove).unlockLevel(), Game_Config::BoxingGloveActiveLevel);
}

TEST_F(MatchToolButtonTest, AtLevel12OnlyTheHammerSwitchesItsToolAndEveryClickRaisesOnClick) {
    // Level 12 lies between the hammer's 10 and the glove's 13, so exactly one button is unlocked.
    wallet->SetResourceValue(ResourceType::CurrentLevel, 12);
    StartMatch();
    int clicks = 0;
    for (auto* button : {&buttons.hammer, &buttons.boxingGlove, &buttons.anvil, &buttons.dice})
        (*button)->OnClick.Connect(match, [&clicks] { ++clicks; });

    // The locked buttons go first, while the picker is still the tool: after the hammer's click an
    // unchanged tool would no longer read BlockPicker.
    for (auto* locked : {&buttons.boxingGlove, &buttons.anvil, &buttons.dice}) {
        Click(*locked);
        EXPECT_EQ(toolType(), ToolType::BlockPicker) << (*locked)->gameObject().name();
    }
    EXPECT_EQ(clicks, 3);
    Click(buttons.hammer);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(toolType(), ToolType::Hammer);
}

TEST_F(MatchToolButtonTest, AZeroCountShowsPlusOnTheZeroBadgeAndFollowsTheWallet) {
    wallet->SetResourceValue(ResourceType::Hammer, 0);
    StartMatch();
    const engine::Sprite* zero = buttons.hammer->zeroCountBG;
    const engine::Sprite* positive = buttons.hammer->positiveCountBG;
    // If both sprites were the same, the badge checks below would pass whichever one was shown.
    ASSERT_NE(zero, positive);
    EXPECT_EQ(Label(buttons.hammer), "+");
    EXPECT_EQ(Badge(buttons.hammer), zero);
    EXPECT_EQ(Label(buttons.anvil), "2");
    EXPECT_EQ(Badge(buttons.anvil), positive);

    wallet->IncResourceValue(ResourceType::Hammer, 3);  // bought in the purchase dialog
    // No frame runs after the wallet changes, so the button must update within the wallet's call:
    // 0 + 3 gives 3.
    EXPECT_EQ(buttons.hammer->Count(), 3);
    EXPECT_EQ(Label(buttons.hammer), "3");
    EXPECT_EQ(Badge(buttons.hammer), positive);
    EXPECT_EQ(Label(buttons.anvil), "2") << "another resource leaves the button alone";

    // A negative amount (a debt from a restored record) reads as none.
    buttons.hammer->Count(-2);
    EXPECT_EQ(Label(buttons.hammer), "+");
    EXPECT_EQ(Badge(buttons.hammer), zero);
}

TEST_F(MatchToolButtonTest, ClickingTheActiveToolsButtonGoesBackAndAnotherSwitches) {
    StartMatch();
    Activate(buttons.hammer);
    ASSERT_EQ(toolType(), ToolType::Hammer);
    // The tool's own button stands in for the bar while the bars are hidden; it shows the stock.
    ASSERT_TRUE(tool()->HammerButton);
    // Still the fixture's 2: choosing the hammer spends nothing.
    EXPECT_EQ(tool()->HammerButton->Count(), 2);
    Click(tool()->HammerButton);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);

    Activate(buttons.hammer);
    // The hammer is active here, so this switches from one booster straight to another, without
    // passing through the picker.
    Click(buttons.anvil);
    EXPECT_EQ(toolType(), ToolType::Anvil);
    Frame();
    EXPECT_NE(dynamic_cast<GameMatchTool_Booster*>(tool()), nullptr);
    // This time the bar's own button turns the tool off, where the hammer was left through the
    // tool's button.
    Click(buttons.anvil);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
}

TEST_F(MatchToolButtonTest, WithNoStockTheButtonLeavesThePickerInPlace) {
    // The dice are unlocked at the fixture's level 20, so the empty stock is the one thing that
    // can stop the switch.
    wallet->SetResourceValue(ResourceType::Dice, 0);
    StartMatch();
    engine::Ref<GameMatchTool> picker(tool());
    Click(buttons.dice);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    // Compares the object as well as the type: a picker that was dropped and made again would
    // still read BlockPicker.
    EXPECT_EQ(tool(), picker.get());
}

TEST_F(MatchToolButtonTest, ThePressShrinksTheContentAndTheReleaseSpringsItBack) {
    const auto b = MatchToolTemplates::BuildButtonBar(*bar);
    Frame();
    engine::Transform& content = b.dice->container->transform();
    const engine::Vec2 at = CentreOf(b.dice->gameObject());
    PressAt(at);
    // Step takes milliseconds and the constants are seconds; the extra 20 ms carries the animation
    // past its end.
    Step(MatchToolButton::kPressSeconds * 1000 + 20);
    EXPECT_NEAR(content.localScale().x, MatchToolButton::kPressScale, 1e-4);
    ReleaseAt(at);
    Step(MatchToolButton::kReleaseSeconds * 1000 + 20);
    EXPECT_NEAR(content.localScale().x, 1.0f, 1e-4);
}

TEST_F(MatchToolButtonTest, HidingTheBackgroundFadesItOutOverItsDuration) {
    const auto b = MatchToolTemplates::BuildButtonBar(*bar);
    Frame();
    engine::Image& background = *b.hammer->bGImage;
    b.hammer->ShowBackground(true);  // unchanged: nothing starts
    Frame();
    EXPECT_FLOAT_EQ(background.color.a, 1);

    b.hammer->ShowBackground(false);
    EXPECT_FLOAT_EQ(background.color.a, 1);
    // Seconds times 500 is half the duration in milliseconds. The wide bounds ask only that the
    // fade is under way, not which curve it follows.
    Step(b.hammer->backgroundFadeDuration * 500);
    EXPECT_GT(background.color.a, 0.05f);
    EXPECT_LT(background.color.a, 0.95f);
    // Shown again half-way: it starts over from nothing rather than from where the fade stood.
    b.hammer->ShowBackground(true);
    EXPECT_FLOAT_EQ(background.color.a, 0);
    Step(b.hammer->backgroundFadeDuration * 1000 + 20);
    EXPECT_FLOAT_EQ(background.color.a, 1);
}

}  // namespace
}  // namespace Quorvel::testing
