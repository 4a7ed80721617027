// Sign-out through the game's own scenes and the stand-in SDK: the account's records leave the
// save store, the services are made again by "Loader", and the next account sees its own progress
// while the first account's cloud copy stays as it was.
#include "game/sdkhost/DrembleLogoutFlow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/home/GameManager.h"
#include "game/home/HomePlayButton.h"
#include "game/home/HomeHooks.h"
#include "game/home/StarChestButton.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DrembleCloudDiagnostics.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "tests/game/sdkhost/SdkSceneFixture.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

using RT = ResourceType;
using Json = nlohmann::ordered_json;

// The id is pasted into the JSON unescaped, so it must hold no quote or backslash:
// Account("player-1") starts with {"account":{"userId":"player-1"}. The zero stage delay and
// accepted terms let start-up reach home without a wait or a press.
std::string Account(const std::string& userId) {
    return R"({"account":{"userId":")" + userId + R"("},"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true}})";
}

class DrembleLogoutFlowTest : public testing::SdkSceneTest {
protected:
    DrembleLogoutFlowTest() : SdkSceneTest(Account("player-1")) {
        // Made before the first scene, as the program does.
        FloatingTextManager::Bootstrap();
    }
    // Counts the reminders' cancel and records the busy overlay's calls, still passing them on to
    // what the start-up installed (the real notification manager and overlay).
    void WatchHooks() {
        // The init capture copies the installed hook before the assignment replaces it. Call this
        // once home is reached, since hooks that start-up installs later would replace the
        // recorders. A second call would wrap the first and record each event twice.
        SdkHostHooks::ShowBusyOverlay = [this, show = SdkHostHooks::ShowBusyOverlay](const std::string& text) {
            overlay.push_back("show:" + text);
            if (show) show(text);
        };
        SdkHostHooks::HideBusyOverlay = [this, hide = SdkHostHooks::HideBusyOverlay] {
            overlay.push_back("hide");
            if (hide) hide();
        };
        HomeShopHooks::CancelAllNotifications = [this, cancel = HomeShopHooks::CancelAllNotifications] {
            ++cancelled;
            if (cancel) cancel();
        };
    }
    // A stand-in with another scenario (the old one takes the SDK side's hooks with it).
    void UseSdk(const std::string& scenario) {
        sdk.reset();
        sdk = std::make_unique<testing::StandinSdk>(scenario);
    }
    // The hook captures this, and a derived destructor runs before the base's, so clearing it here
    // keeps the scene's teardown from calling into a fixture that is already partly gone.
    ~DrembleLogoutFlowTest() override { HomeShopHooks::CancelAllNotifications = nullptr; }
    // The next sign-in (a new SDK object) is made for this account.
    void NextAccount(const std::string& userId) {
        // Reuses the current data directory, so both accounts' cloud copies lie side by side and
        // can be compared. Tests call this before asking for the sign-out, so that the scenario is
        // in place when the services are made again.
        YaravoSDK::Standin::KelmBridgeStandin::Install({sdk->dataDir(), true, Account(userId)});
    }
    // A missing file leaves the string empty, and parsing with exceptions off turns that, or
    // broken JSON, into a discarded value instead of throwing. is_object() is false for such a
    // value.
    Json CloudCopy(const std::string& userId) {
        std::ifstream in(sdk->dataDir() / "accounts" / userId / "cloud.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return Json::parse(ss.str(), nullptr, false);
    }
    // Toasts on screen with this text.
    int Toasts(const std::string& text) {
        int n = 0;
        // Each exact match adds 1. The search covers labels of every kind, so the text must be one
        // that no button or dialog shows.
        for (engine::Label* label : world->FindObjectsOfType<engine::Label>(true)) n += label->text == text;
        return n;
    }
    // Looked up anew at each call, because a sign-out replaces the host and a reference kept from
    // before would belong to the old one.
    DrembleLogoutFlow& Flow() { return DrembleSdkBootstrap::Instance()->LogoutFlow(); }
    // A failed ASSERT returns from this helper only; the calling test carries on.
    void SignOutAndWaitForHome() {
        ASSERT_TRUE(Flow().RequestLogout());
        // Loader must be seen first: right after the request the old home is still loaded, so a
        // wait for home alone could end at once.
        ASSERT_TRUE(StepUntil([&] { return world->scenes().GetSceneByName("Loader") != nullptr; }));
        ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    }

    int cancelled = 0;
    // Holds "show:" plus the text, or "hide", in call order, so comparing the whole list also
    // catches a repeated or missing call. It stays empty until WatchHooks runs.
    std::vector<std::string> overlay;
    testing::LogRecorder logs;
};

TEST_F(DrembleLogoutFlowTest, TheNextAccountSeesItsOwnProgressAndTheFirstKeepsItsCloudCopy) {
    world->scenes().LoadScene(FirstSceneName());
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    WatchHooks();
    ResourceManager* first = ResourceManager::Instance();
    // Neither value can be mistaken for a new account's, whose level is 1 and whose coins are
    // checked to differ from 4321.
    first->SetResourceValue(RT::Coin, 4321);
    first->SetResourceValue(RT::CurrentLevel, 9);
    // Both ids must outlast the sign-out. If they were wiped, an order or code that arrives again
    // would no longer be recognised as already granted.
    DrembleSnapshotProvider::MarkTransactionProcessed("txn-kept");
    DrembleSnapshotProvider::MarkRedeemProcessed("rd-kept");
    PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, "{}");
    PlayerPrefsHelper::SetString(Game_Config::LevelChest_LastOpenedKey, "10");
    PlayerPrefsHelper::SetString("ActiveChallenges", "[]");
    // These are statics, so destroying the scene's objects does not reset them; sign-out has to.
    // The values differ from the reset ones checked below, and lastCrown goes back to -1, not 0.
    HomePlayButton::lastLevel = 9;
    HomePlayButton::lastCrown = 2;
    StarChestButton::lastStarCount = 7;

    // Ref turns false once its object is destroyed, so refs taken before the sign-out show which
    // objects survived and which were merely replaced by new ones of the same type.
    engine::Ref<engine::GameObject> toasts(world->Find(FloatingTextManager::kObjectName));
    engine::Ref<engine::GameObject> dispatcher(world->Find(YaravoSDK::KelmMainThreadDispatcher::kDriverObjectName));
    engine::Ref<ResourceManager> oldWallet(first);
    engine::Ref<DrembleSdkBootstrap> oldHost(DrembleSdkBootstrap::Instance());
    ASSERT_TRUE(toasts);
    ASSERT_TRUE(dispatcher);

    NextAccount("player-2");
    ASSERT_TRUE(Flow().RequestLogout());
    // Asked again before a frame has run, so the flow must already count as busy when the first
    // call returns.
    EXPECT_FALSE(Flow().RequestLogout()) << "a second press while signing out";
    EXPECT_TRUE(Flow().IsLoggingOut());
    ASSERT_TRUE(StepUntil([&] { return world->scenes().GetSceneByName("Loader") != nullptr; }));

    // What sign-out left in the save store, before the next account's services write anything.
    for (const std::string& key : DrembleLogoutFlow::AccountKeys()) EXPECT_FALSE(PlayerPrefsHelper::HasKey(key)) << key;
    EXPECT_TRUE(PlayerPrefsHelper::HasKey(DrembleSnapshotProvider::ProcessedTransactionsKey));
    EXPECT_TRUE(DrembleSnapshotProvider::IsRedeemProcessed("rd-kept"));
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("ActiveChallenges")) << "the challenges are not the cloud's to bring back";
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(HomePlayButton::lastLevel, 0);
    EXPECT_EQ(HomePlayButton::lastCrown, -1);
    EXPECT_EQ(StarChestButton::lastStarCount, 0);
    EXPECT_EQ(overlay, (std::vector<std::string>{"show:Signing out, please wait...", "hide"}));
    EXPECT_FALSE(oldWallet) << "the wallet went with the persistent services";

    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    EXPECT_TRUE(toasts) << "the toast manager survives";
    EXPECT_TRUE(dispatcher) << "the dispatcher's driver survives";
    EXPECT_FALSE(oldHost) << "the old host ended with the closing scene";
    EXPECT_EQ(YaravoSDK::YaravoSdkKelm::GetUserId(), "player-2");
    EXPECT_NE(ResourceManager::Instance()->GetResourceValue(RT::Coin), 4321) << "a fresh account starts afresh";
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::CurrentLevel), 1);
    // An object that outlives the reload would be doubled if the second start-up made it again,
    // and a service that was not destroyed would stand beside its successor.
    EXPECT_EQ(testing::CountObjects(*world, FloatingTextManager::kObjectName), 1);
    EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<ResourceManager>(true).size()), 1);
    EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<PlayerPrefsHelper>(true).size()), 1);
    EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<DrembleSdkBootstrap>(true).size()), 1);

    // The first account's copy was flushed by its sign-out and is untouched by the second.
    const Json copy = CloudCopy("player-1");
    ASSERT_TRUE(copy.is_object());
    EXPECT_EQ(copy["wallet"]["Coin"], 4321);

    // Back to the first account: its progress comes back from its cloud copy.
    ResourceManager::Instance()->SetResourceValue(RT::Coin, 77);
    NextAccount("player-1");
    SignOutAndWaitForHome();
    // Reaching home does not prove that the cloud copy has been applied, so the coins are polled
    // and the level is read only after they match.
    ASSERT_TRUE(StepUntil([&] { return ResourceManager::Instance()->GetResourceValue(RT::Coin) == 4321; }));
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::CurrentLevel), 9);
    EXPECT_EQ(CloudCopy("player-2")["wallet"]["Coin"], 77);
}

TEST_F(DrembleLogoutFlowTest, ARefusedSignOutLeavesEverythingAndSaysSo) {
    UseSdk(R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},"failures":{"signOut":false}})");
    world->scenes().LoadScene(FirstSceneName());
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    WatchHooks();
    engine::Ref<ResourceManager> wallet(ResourceManager::Instance());
    // True means only that the sign-out has started. The refusal comes during the frames that
    // follow.
    ASSERT_TRUE(Flow().RequestLogout());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(Flow().IsLoggingOut());
    EXPECT_TRUE(wallet);
    EXPECT_TRUE(PlayerPrefsHelper::HasKey(Game_Config::SaveResourceKey));
    // Zero shows that the reminders are cancelled only after the SDK has agreed, so a refused
    // player keeps them.
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Toasts("Sign out failed. Please try again"), 1);
    EXPECT_EQ(overlay, (std::vector<std::string>{"show:Signing out, please wait...", "hide"}));
    EXPECT_EQ(testing::LoadedScenes(*world), std::vector<std::string>{"Main"});
    EXPECT_TRUE(Flow().RequestLogout()) << "it may be tried again";
}

TEST_F(DrembleLogoutFlowTest, AFailureAfterTheSdkSignedOutStillReloadsForTheNextAccount) {
    world->scenes().LoadScene(FirstSceneName());
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    // A step after the SDK's answer throws (here: cancelling the reminders).
    HomeShopHooks::CancelAllNotifications = [] { throw std::runtime_error("reminders broke"); };
    NextAccount("player-2");
    SignOutAndWaitForHome();
    EXPECT_EQ(logs.Errors("[Logout] 流程异常：reminders broke"), 1);
    EXPECT_EQ(YaravoSDK::YaravoSdkKelm::GetUserId(), "player-2");
    EXPECT_EQ(Toasts(DrembleLogoutFlow::FailedText), 0) << "signed out is not a failure";
}

TEST_F(DrembleLogoutFlowTest, ARedeemStillWaitingWhenThePlayerSignsOutNeverLandsOnTheNextAccount) {
    // The answer takes 5000 ms, long enough to be still outstanding when the sign-out begins. Its
    // 500 coins would show up in the wallet if it landed.
    UseSdk(R"({"bootstrap":{"stageDelayMs":0},"terms":{"autoAccept":true},)"
           R"("redeem":{"delayMs":5000,"codes":{"SLOW":{"reward":{"coin":500}}}}})");
    world->scenes().LoadScene(FirstSceneName());
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    int outcomes = 0;
    // Connected to the first host's signal, so outcomes counts answers given to the account that
    // is leaving.
    auto done = DrembleSdkBootstrap::Instance()->GiftCode().OnRedeemFinished.Connect([&](bool, std::string) { ++outcomes; });
    DrembleSdkBootstrap::Instance()->GiftCode().Redeem("SLOW");
    for (int i = 0; i < 3; ++i) Frame();
    NextAccount("player-2");
    SignOutAndWaitForHome();
    // The baseline is read from player-2's wallet, since the earlier one is destroyed with its
    // services.
    const int coins = ResourceManager::Instance()->GetResourceValue(RT::Coin);
    // 480 frames: at sixty a second that is eight seconds against the five-second delay.
    for (int i = 0; i < 60 * 8; ++i) Frame();  // well past the old answer's delay
    EXPECT_FALSE(DrembleSdkBootstrap::Instance()->GiftCode().IsRedeeming());
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(RT::Coin), coins) << "the signed-out SDK answers nothing";
    EXPECT_EQ(outcomes, 0);
}

TEST(DrembleLogoutFlowNoHostTest, WithoutAHostNothingStarts) {
    DrembleLogoutFlow flow;
    EXPECT_FALSE(flow.RequestLogout());
    EXPECT_FALSE(flow.IsLoggingOut());
}

}  // namespace
}  // namespace Quorvel
