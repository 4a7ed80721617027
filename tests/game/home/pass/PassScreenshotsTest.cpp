// Headless frames of the weekly pass, saved as PNG for a person to look at: the home with the
// pass badge, and the pass dialog at pass level 2 with the golden track bought and one prize
// taken, with what makes them what they are checked.
#include <gtest/gtest.h>

#include <string>

#include "PassTestSupport.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

class PassScreenshotsTest : public testing::SceneCaptureFixture {
protected:
    PassScreenshotsTest() : zone_("UTC") {
        HomePlayButton::Init();
        StarChestButton::Init();
    }
    ~PassScreenshotsTest() override {
        world.reset();
        MembershipPassWindow::UninstallHooks();
    }

    testing::ScopedTimeZone zone_;
};

TEST_F(PassScreenshotsTest, PassLevelTwoWithTheGoldenTrackBoughtAndOnePrizeTaken) {
    BootToHome();
    auto* badge = world->FindObjectOfType<MembershipPassButton>();
    ASSERT_NE(badge, nullptr) << "the home shows the pass button";
    const MembershipInfo first = MembershipPassWindow::GetMembershipPass(false);
    ResourceManager::Instance()->SetResourceValue(ResourceType::CurrentLevel, first.StartedGoal + 20);  // 2 of 4/8
    ASSERT_TRUE(SdkHostHooks::ActivateGoldenPass) << "the reward grant reaches the pass";
    SdkHostHooks::ActivateGoldenPass();
    badge->Refresh();
    EXPECT_EQ(badge->AvailableCount(), 4) << "free and golden prizes of rows 0 and 1";
    Frames(30);
    Capture("home_pass_badge.png");

    GameManager::Instance()->MembershipPass();
    Frames(40);
    auto* dialog = MembershipPassWindow::Instance.get();
    ASSERT_NE(dialog, nullptr);
    dialog->membershipPassButton = badge;
    auto cells = dialog->Col2->GetComponentsInChildren<PrizeColItem>();
    ASSERT_EQ(cells.size(), 20u);
    cells[0]->Collect();
    Frames(40);
    EXPECT_EQ(badge->AvailableCount(), 3);
    EXPECT_TRUE(cells[0]->ShowCheckMark());
    EXPECT_TRUE(cells[1]->ShowCollect());
    EXPECT_EQ(dialog->States().golden, MembershipPassWindow::TrackState::Active);
    EXPECT_EQ(dialog->States().special, MembershipPassWindow::TrackState::NotActive);
    EXPECT_EQ(dialog->CurrentLevelText->text, "3");
    Capture("pass_dialog.png");
}

}  // namespace
}  // namespace Quorvel
