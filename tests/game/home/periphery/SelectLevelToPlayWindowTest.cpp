// The developer's level picker: levels 1 to 1,000, a tap starts one unless the edit toggle is on.
#include "game/home/periphery/SelectLevelToPlayWindow.h"

#include <gtest/gtest.h>

#include "PeripheryTestSupport.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/shell/GameButton.h"

namespace Quorvel {
namespace {

// Checks the picker through its own rows: the tests open it over a placed home, fire a row's
// click, then read the stored current level and the number of open pre-level dialogs. A start
// needs both the edit toggle off and a live GameManager, so each condition is broken in turn while
// the other holds.
class SelectLevelToPlayWindowTest : public testing::PeripheryTest {
protected:
    // Rows stand in level order from 1, so level 250 is child 249. A level outside 1 to the child
    // count gives null.
    GameButton* ButtonOf(SelectLevelToPlayWindow& picker, int level) {
        engine::GameObject* container = picker.buttonContainer.get();
        if (!container || level < 1 || static_cast<size_t>(level) > container->childCount()) return nullptr;
        return container->child(static_cast<size_t>(level - 1))->GetComponentInChildren<GameButton>();
    }
};

TEST_F(SelectLevelToPlayWindowTest, ListsEveryLevelAndStartsTheTappedOneUnlessEditing) {
    PlaceHome();
    SelectLevelToPlayWindow* picker = Open<SelectLevelToPlayWindow>(SelectLevelToPlayWindow::kName);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->buttonContainer->childCount(), 1000u);
    for (int level : {1, 2, 250, 999, 1000}) EXPECT_EQ(ButtonOf(*picker, level)->text(), "Level " + std::to_string(level));

    picker->editToggle->SetIsOn(true);
    // Raising the click event directly needs no row on screen, so a row far down the list can be
    // used.
    ButtonOf(*picker, 250)->onClick.Raise();
    Step();
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 1) << "editing: a tap does nothing";
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kStartMatchWindow), 0);

    // The toggle is first put to off in code, so the two taps have a known start: the first turns
    // editing on, the second off. The start of level 250 below depends on ending with it off.
    picker->editToggle->SetIsOn(false);
    Tap(*picker->gameObject().FindChild("EditToggle"));
    EXPECT_TRUE(picker->editToggle->isOn()) << "the toggle is the player's to switch";
    Tap(*picker->gameObject().FindChild("EditToggle"));
    EXPECT_FALSE(picker->editToggle->isOn());

    ButtonOf(*picker, 250)->onClick.Raise();
    Step();
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 250);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kStartMatchWindow), 1) << "the pre-level dialog opens";

    // Past the last level file the match controller's clamp picks the file; the picker only sets it.
    windows->CloseTopWindow();  // the pre-level dialog; the picker stays under it
    // The closed dialog gets half a second to go away before the count shows that the picker is
    // still open.
    StepSeconds(0.5);
    ASSERT_EQ(OpenCount(SelectLevelToPlayWindow::kName), 1);
    ButtonOf(*picker, 1000)->onClick.Raise();
    Step();
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 1000);
}

TEST_F(SelectLevelToPlayWindowTest, WithoutAHomeATapChangesNothing) {
    PlaceHome();
    SelectLevelToPlayWindow* picker = Open<SelectLevelToPlayWindow>(SelectLevelToPlayWindow::kName);
    ASSERT_NE(picker, nullptr);
    // The picker stays open while the manager goes. The step lets the destruction take effect
    // before SelectLevel is called, which then logs one error and leaves the level at 1.
    GameManager::Instance()->gameObject().Destroy();
    Step();
    testing::LogRecorder log;
    picker->SelectLevel(40);
    EXPECT_EQ(Amount(ResourceType::CurrentLevel), 1);
    EXPECT_EQ(log.Errors("[SelectLevelToPlayWindow]"), 1);
}

}  // namespace
}  // namespace Quorvel
