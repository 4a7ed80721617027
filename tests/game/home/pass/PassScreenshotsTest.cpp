// Headless frames of the weekly pass, saved as PNG for a person to look at: the home with the
// pass badge, and the pass dialog at pass level 2 with the golden track bought and one prize
// taken, with what makes them what they are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "PassTestSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/GameLoaderTransition.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

class PassScreenshotsTest : public testing::ShellTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    PassScreenshotsTest() : zone_("UTC") {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
        HomePlayButton::Init();
        StarChestButton::Init();
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        engine::Screen::SetSize(kWidth, kHeight);
        std::filesystem::create_directories(outDir);
    }
    ~PassScreenshotsTest() override {
        pipeline.Uninstall();
        engine::Screen::Reset();
        world.reset();
        MembershipPassWindow::UninstallHooks();
        HomePlayButton::Init();
        StarChestButton::Init();
    }

    void Frame() {
        sdk->Pump(*world);
        world->Step(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void BootToHome() {
        RegisterGameScenes(*world);
        world->scenes().LoadScene(FirstSceneName());
        for (int i = 0; i < 1200; ++i) {
            Frame();
            if (testing::LoadedScenes(*world) == std::vector<std::string>{"Main"} &&
                world->FindObjectsOfType<GameLoaderTransition>(true).empty())
                break;
        }
        ASSERT_EQ(testing::LoadedScenes(*world), std::vector<std::string>{"Main"});
    }
    void Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*world, *device);
        pipeline.CaptureNextFrame(path);
        Frame();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        pipeline.Uninstall();
    }

    testing::ScopedTimeZone zone_;
    std::optional<testing::StandinSdk> sdk{std::in_place};
    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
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
