// The settings dialog: the sound switches and what they store, the support mail link, and the ways
// to the redeem-code dialog and sign-out.
#include "game/home/periphery/SettingsWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeripheryTestSupport.h"
#include "engine/platform/AppServices.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {
namespace {

using testing::LogRecorder;

// Drives the settings dialog by taps and direct calls, and checks what reaches the store, the
// audio service, the link opener and the SDK hooks. Links are recorded in a list instead of being
// opened. The fixture can also restart the program in the middle of a test, which separates
// entries that were flushed from those only held in memory. After such a restart the dialog, the
// sound and pointers into the old run must be fetched again.
class SettingsWindowTest : public testing::PeripheryTest {
protected:
    SettingsWindowTest() {
        engine::AppServices::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~SettingsWindowTest() override {
        // The opener captures this fixture, so it is removed before the fixture's members go. The
        // support address is shared by the whole program and a test overwrites it, so it is put
        // back too.
        engine::AppServices::SetUrlOpener(nullptr);
        Game_Config::SupportEmail = kDefaultAddress;
    }
    // A restart of the program: only what was flushed is read, and the scene is built again.
    void RestartProgram() {
        Restart();
        world->time().setMaximumDeltaTime(100);
        world->scenes().Register("Main", [](engine::Scene&) {});
        world->scenes().LoadScene("Main");
        // The templates are registered again before the dialog layer is built, since the restarted
        // world starts without those of the earlier run. The events and windows pointers are then
        // set to the new objects, because later taps and openings go through them.
        ShellTemplates::Register(world->templates());
        HomeDialogTemplates::Register(world->templates());
        MatchDialogTemplates::Register(world->templates());
        PeripheryDialogTemplates::Register(world->templates());
        events = &world->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        events->setDragThreshold(10000);
        std::vector<WindowManager::WindowHash> registry = HomeDialogTemplates::HomeRegistry();
        for (const WindowManager::WindowHash& entry : PeripheryDialogTemplates::Registry()) registry.push_back(entry);
        windows = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), registry, 100);
    }
    // A button that is missing counts as not shown. Only the button's own active flag is read, not
    // that of its parents.
    static bool Shown(const engine::Ref<GameButton>& b) { return b.get() && b->gameObject().activeSelf(); }

    // Copied before the tests run, so the destructor can restore the address even after a test has
    // left a bad one in place.
    inline static const std::string kDefaultAddress = Game_Config::SupportEmail;
    std::vector<std::string> opened;
};

TEST_F(SettingsWindowTest, EachSwitchStoresItsEntrySilencesItsSoundAndOutlivesARestart) {
    // Pointers to members let one test body serve both switches. Each row also carries the other
    // switch's getter, so a switch that silenced both sounds would fail.
    struct Switch {
        const char* name;
        std::string key;
        engine::Ref<GameButton> SettingsWindow::*mute;
        engine::Ref<GameButton> SettingsWindow::*unmute;
        bool (engine::AudioService::*muted)() const;
        bool (engine::AudioService::*otherMuted)() const;
    };
    for (const Switch& s : {Switch{"music", Game_Config::SettingMusicMuteKey, &SettingsWindow::MusicMuteButton,
                                   &SettingsWindow::MusicUnmuteButton, &engine::AudioService::musicMuted,
                                   &engine::AudioService::effectsMuted},
                            Switch{"effects", Game_Config::SettingFxMuteKey, &SettingsWindow::FxMuteButton,
                                   &SettingsWindow::FxUnuteButton, &engine::AudioService::effectsMuted,
                                   &engine::AudioService::musicMuted}}) {
        SCOPED_TRACE(s.name);
        // Each pass installs the sound anew because the pass before it ends with a restart. The
        // first pass also deletes its entry, so the second begins with both entries absent.
        InstallSound();
        PlaceHome();
        SettingsWindow* settings = Open<SettingsWindow>(SettingsWindow::kName);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(Shown(settings->*s.mute)) << "no entry: the sound is on, its mute button shows";
        EXPECT_FALSE(Shown(settings->*s.unmute));

        Tap((settings->*s.mute)->gameObject());
        EXPECT_TRUE(store->HasKey(s.key));
        EXPECT_EQ(store->GetInt(s.key), 1);
        EXPECT_TRUE((sound->audioService()->*s.muted)());
        EXPECT_FALSE((sound->audioService()->*s.otherMuted)()) << "the other switch is left alone";
        EXPECT_FALSE(Shown(settings->*s.mute));
        EXPECT_TRUE(Shown(settings->*s.unmute));

        // A restart reads only what was flushed; the home's first frame applies the entry.
        RestartProgram();
        InstallSound();
        // The new audio service starts unmuted although the entry is stored. This shows that
        // LoadConfigs is what applies it.
        EXPECT_FALSE((sound->audioService()->*s.muted)());
        SettingsWindow::LoadConfigs();
        EXPECT_TRUE((sound->audioService()->*s.muted)()) << "kept across the restart";
        EXPECT_FALSE((sound->audioService()->*s.otherMuted)()) << "an absent entry switches nothing on or off";

        settings = Open<SettingsWindow>(SettingsWindow::kName);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(Shown(settings->*s.unmute)) << "a present entry: the sound is off, its unmute button shows";
        EXPECT_FALSE(Shown(settings->*s.mute));
        // The state lies in whether the entry exists: muting writes 1, while unmuting deletes the
        // key and does not write 0.
        Tap((settings->*s.unmute)->gameObject());
        EXPECT_FALSE(store->HasKey(s.key));
        EXPECT_FALSE((sound->audioService()->*s.muted)());
        EXPECT_TRUE(Shown(settings->*s.mute));
        RestartProgram();
        EXPECT_FALSE(store->HasKey(s.key)) << "the deletion is flushed too";
    }
}

TEST_F(SettingsWindowTest, TheSupportLinkEscapesTheDeviceIdAndOpensOnlyForAPlainAddress) {
    // The id holds a space and a plus because they are easily confused: the space must become %20,
    // not a plus, and a real plus must become %2B.
    store->SetString(engine::AppServices::kDeviceIdKey, "a b+c");
    SettingsWindow* settings = Open<SettingsWindow>(SettingsWindow::kName);
    ASSERT_NE(settings, nullptr);
    Tap(*settings->gameObject().FindChild("SupportButton"));
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:support@quorvel.example?subject=a%20b%2Bc&body="}));
    // Escaping works on UTF-8 bytes, so the single letter é gives two escapes, %C3 and %A9.
    EXPECT_EQ(SettingsWindow::MyEscapeURL("x+y z/é&"), "x%2By%20z%2F%C3%A9%26");

    // One address is empty. The others hold a character with a meaning of its own in a mailto link
    // (?, &, # or %) or a line break, which could add recipients or text to the mail. Each must
    // open nothing and log one error.
    for (const char* address : {"", "help@quorvel.example?cc=other@quorvel.example",
                                "help@quorvel.example&body=pay", "help@quorvel.example\r\nBcc: other@quorvel.example",
                                "help@quorvel.example#x", "help%40quorvel.example"}) {
        SCOPED_TRACE(address);
        opened.clear();
        Game_Config::SupportEmail = address;
        LogRecorder log;
        settings->OpenSupportEmail();
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(log.Errors("[SettingsWindow]"), 1);
        EXPECT_EQ(log.Errors("\r\n"), 0) << "the bad address is not written raw into the log";
    }
}

TEST_F(SettingsWindowTest, RedeemAndSignOutNeedTheSdkHost) {
    SettingsWindow* settings = Open<SettingsWindow>(SettingsWindow::kName);
    ASSERT_NE(settings, nullptr);
    {
        // This recorder lives only in the inner block, and a fresh one follows later, so the
        // warnings expected here do not count against the check for zero warnings.
        LogRecorder log;
        Tap(*settings->gameObject().FindChild("GiftCodeButton"));
        Tap(*settings->gameObject().FindChild("LogoutButton"));
        EXPECT_EQ(log.Warnings("[SettingsWindow] SDK 引导器未就绪，无法打开兑换码窗口"), 1);
        EXPECT_EQ(log.Warnings("[SettingsWindow] SDK 引导器未就绪，无法登出"), 1);
    }
    int opens = 0;
    // The first sign-out request is answered as started, the second as refused. A third would make
    // at() throw, so an extra request cannot pass unnoticed.
    std::vector<bool> answers = {true, false};
    size_t asked = 0;
    PeripheryHooks::SdkHostExists = [] { return true; };
    PeripheryHooks::GiftCodeOpen = [&] { ++opens; };
    PeripheryHooks::RequestLogout = [&] { return answers.at(asked++); };
    LogRecorder log;
    Tap(*settings->gameObject().FindChild("GiftCodeButton"));
    EXPECT_EQ(opens, 1);
    settings->Logout();
    EXPECT_EQ(log.Warnings(), 0) << "a sign-out that starts says nothing";
    settings->Logout();
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(log.Warnings("[SettingsWindow] 登出已在进行中，忽略重复点击"), 1);

    // The open hook is still installed, so an unchanged count shows that the host is asked for
    // again at the time of the call, not just once when the dialog opens.
    PeripheryHooks::SdkHostExists = [] { return false; };
    settings->OpenGiftCode();
    EXPECT_EQ(opens, 1) << "a host that is gone opens nothing";
}

TEST_F(SettingsWindowTest, TheLevelPickerOpensFromSettingsOnlyInDebugBuilds) {
    SettingsWindow* settings = Open<SettingsWindow>(SettingsWindow::kName);
    ASSERT_NE(settings, nullptr);
    engine::GameObject* opener = settings->gameObject().FindChild("LevelPickerButton");
    // Compared with the build's constant, so the test holds whether or not the opener is built in.
    // The block below fixes the constant to false where NDEBUG is defined.
    EXPECT_EQ(opener != nullptr, PeripheryDialogTemplates::kLevelPickerOpener);
#ifdef NDEBUG
    EXPECT_FALSE(PeripheryDialogTemplates::kLevelPickerOpener);
#endif
}

}  // namespace
}  // namespace Quorvel
