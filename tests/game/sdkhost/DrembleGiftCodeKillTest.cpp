// A redeem's grant against the end of the process: a child handles a success result in a real
// store and is killed after each of its writes in turn; the next "process" rolls back what was
// cut short and the same result comes again. Whatever the write, the reward lands exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleGiftCodeController.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "tests/game/shell/KilledChild.h"

namespace Quorvel {
namespace {

using RT = ResourceType;

constexpr const char* kResult = R"({"ok":true,"redeem_id":"rd-kill","reward":{"coin":100,"hammer":2},"message":""})";

TEST(DrembleGiftCodeKillTest, ARedeemKilledAfterAnyWriteEndsUpGrantedExactlyOnce) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "redeem-kill";
    int coinsBefore = -1, hammersBefore = -1;
    bool finished = false;
    for (int stopAt = 1; !finished && stopAt < 40; ++stopAt) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto path = dir / "prefs.sqlite";
        testing::KilledChild killed;
        ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
            [&](const testing::Halt& halt) {
                testing::OpenChildStore(path);
                engine::World w;
                auto& prefs = w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
                w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
                DrembleSnapshotProvider::InstallHooks();
                int writes = 0;
                auto count = [&] {
                    if (++writes == stopAt) halt(1);
                };
                auto a = prefs.onSaved.Connect(count);
                auto b = prefs.onForceSaved.Connect(count);
                DrembleGiftCodeController controller;
                controller.HandleRedeemResultPayload(kResult);
                halt(2);  // it ended before that write
            },
            killed))
            << "stop " << stopAt;
        finished = killed.byte == 2;

        auto sqlite = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(sqlite, nullptr);
        engine::PreferenceStore::SetCurrent(std::move(sqlite));
        PlayerPrefsHelper::ResetInMemoryStore();
        {
            engine::World w;
            w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            DrembleSnapshotProvider::InstallHooks();
            DrembleRewardTransaction::RecoverLeftoverJournals();  // what the SDK host does first
            auto& wallet = w.CreateObject("Resource Manager").AddComponent<ResourceManager>();
            if (coinsBefore < 0) {
                // The first run was killed at its first write: nothing of the reward is in yet.
                coinsBefore = wallet.GetResourceValue(RT::Coin);
                hammersBefore = wallet.GetResourceValue(RT::Hammer);
            }
            DrembleGiftCodeController controller;
            controller.HandleRedeemResultPayload(kResult);  // the same result, delivered again
            EXPECT_EQ(wallet.GetResourceValue(RT::Coin), coinsBefore + 100) << "stop " << stopAt;
            EXPECT_EQ(wallet.GetResourceValue(RT::Hammer), hammersBefore + 2) << "stop " << stopAt;
            EXPECT_TRUE(DrembleSnapshotProvider::IsRedeemProcessed("rd-kill")) << "stop " << stopAt;
            EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty()) << "stop " << stopAt;
        }
        DrembleSnapshotProvider::UninstallHooks();
        SdkHostHooks::ResetAll();
        PlayerPrefsHelper::ResetInMemoryStore();
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
    EXPECT_TRUE(finished) << "the redeem ran to its end within the writes tried";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel
