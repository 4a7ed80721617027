// The game started from its first scene: the reminders the home schedules, and headless frames of
// the settings dialog, the redeem-code dialog and the level picker saved as PNG for a person to
// look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/LocalNotifications.h"
#include "game/home/ChallengeProducer.h"
#include "game/home/GameManager.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/periphery/GiftCodeWindow.h"
#include "game/home/periphery/NotificationRefresh.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/home/periphery/SelectLevelToPlayWindow.h"
#include "game/home/periphery/SettingsWindow.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

class PeripheryScreenshotsTest : public testing::SceneCaptureFixture {
protected:
    PeripheryScreenshotsTest() {
        PeripheryHooks::ResetAll();
        auto backend = std::make_unique<engine::RecordingNotificationBackend>();
        notifications = backend.get();
        engine::LocalNotifications::SetBackend(std::move(backend));
    }
    ~PeripheryScreenshotsTest() override {
        world.reset();
        engine::LocalNotifications::SetBackend(nullptr);
        PeripheryHooks::ResetAll();
    }

    template <class Body>
    Body* OpenDialog(const std::string& name) {
        WindowManager* windows = WindowManager::Instance();
        Window* w = windows ? windows->CreateWindow(name) : nullptr;
        Frames(30);  // past the pop-in
        return w ? w->gameObject().GetComponentInChildren<Body>() : nullptr;
    }

    engine::RecordingNotificationBackend* notifications = nullptr;
};

TEST_F(PeripheryScreenshotsTest, TheHomeSchedulesItsRemindersAndShowsItsSettingsDialogs) {
    // Level 12, then a new start: the challenge is made at that start, and the home's refresh
    // schedules its two reminders a second later, beside the pass's and the offer's.
    BootToHome();
    ResourceManager::Instance()->SetResourceValue(ResourceType::CurrentLevel, 12);
    RestartProgram();
    BootToHome();
    ASSERT_EQ(ChallengeProducer::Instance()->ActiveChallenges.size(), 1u);
    Frames(70);
    std::vector<engine::ScheduledNotification> pending = notifications->Pending();
    // The pass's season end and the shipped catalogue's special offer come first, then the challenge.
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[0].text, NotificationRefresh::kPassTwoDaysText);
    EXPECT_EQ(pending[1].text, NotificationRefresh::kOfferText);
    EXPECT_EQ(pending[2].title, NotificationRefresh::kChallengeStartTitle);
    EXPECT_EQ(pending[2].fireAtMs, now + 28'800'000);
    EXPECT_EQ(pending[3].title, NotificationRefresh::kChallengeEndTitle);
    EXPECT_EQ(pending[3].fireAtMs, now + 68'400'000);

    GameManager::Instance()->Settings();
    Frames(30);
    auto* settings = world->FindObjectOfType<SettingsWindow>();
    ASSERT_NE(settings, nullptr);
    settings->MuteMusic();  // one switch off, one on
    Frames(2);
    Capture("settings.png");

    PeripheryHooks::SdkHostExists = [] { return true; };
    GiftCodeWindow* redeem = OpenDialog<GiftCodeWindow>(GiftCodeWindow::kName);
    ASSERT_NE(redeem, nullptr);
    redeem->giftCodeInput->SetText("SPRING-25");
    Frames(2);
    Capture("gift_code.png");
    WindowManager::Instance()->CloseAllWindows();
    Frames(30);

    SelectLevelToPlayWindow* picker = OpenDialog<SelectLevelToPlayWindow>(SelectLevelToPlayWindow::kName);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->buttonContainer->childCount(), 1000u);
    Capture("level_picker.png");
}

}  // namespace
}  // namespace Quorvel
