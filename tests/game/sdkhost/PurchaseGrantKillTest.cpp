// A purchase against the end of the process: a child boots the game over a real save store and
// the SDK stand-in's files, buys the tool box and is killed at one point of its delivery. The next
// process starts over the same files; the SDK offers the order again at start-up. Wherever the
// child died, the player ends up with the tool box exactly once and the order is acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/shell/Game_Config.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"
#include "tests/game/sdkhost/GameProcess.h"
#include "tests/game/shell/KilledChild.h"

namespace Quorvel {
namespace {

using testing::GameProcess;
using testing::kToolBox;
using testing::PurchaseHooks;
using YaravoSDK::Standin::KelmBridgeStandin;

// Where the child stops: during the k-th line of the grant (0..3: coins, hammers, gloves, dice),
// once the order is recorded as processed but its journal not yet committed, and once the
// acknowledgement has left for the SDK but the SDK has not taken it in.
enum Stop { kAfterMarked = 4, kAfterAcknowledged = 5, kStops = 6 };

TEST(PurchaseGrantKillTest, ADeliveryKilledAnywhereEndsUpGrantedExactlyOnce) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "purchase-kill";
    for (int stop = 0; stop < kStops; ++stop) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        testing::KilledChild killed;
        ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
            [&](const testing::Halt& halt) {
                GameProcess game(dir);
                if (!game.ok()) _exit(2);
                // Killed mid-delivery; a child that returns never reached its stop.
                int changes = 0;
                ResourceManager::Instance()->OnResourceValueChanged.Connect(ResourceManager::Instance(), [&](ResourceType, int32_t) {
                    if (changes++ == stop && stop < kAfterMarked) halt(1);
                });
                CloudDiagnosticsHooks::RecordSaveRequested = [&](const std::string& reason, const std::string& mode) {
                    if (reason != "purchase_result") return;
                    if ((stop == kAfterMarked && mode == "debounced") || (stop == kAfterAcknowledged && mode == "immediate"))
                        halt(1);
                };
                ShopManager::Instance()->Purchase(kToolBox);
                game.StepUntil([] { return false; }, 120);
            },
            killed))
            << "stop " << stop;

        {
            GameProcess next(dir);
            ASSERT_TRUE(next.ok()) << "stop " << stop;
            auto standin = KelmBridgeStandin::Latest();
            ASSERT_TRUE(next.StepUntil([&] { return standin->PendingOrders().empty(); })) << "stop " << stop;
            next.StepUntil([] { return false; }, 10);
            EXPECT_EQ(next.Amount(ResourceType::Coin), Game_Config::Initial_Coin + 1500) << "stop " << stop;
            EXPECT_EQ(next.Amount(ResourceType::Hammer), 1 + 3) << "stop " << stop;
            EXPECT_EQ(next.Amount(ResourceType::BoxingGlove), 1 + 2) << "stop " << stop;
            EXPECT_EQ(next.Amount(ResourceType::Dice), 1 + 2) << "stop " << stop;
            EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty()) << "stop " << stop;
            const auto processed = DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::ProcessedTransactionsKey);
            EXPECT_EQ(processed.size(), 1u) << "stop " << stop;
            int handled = 0;
            for (const auto& c : standin->CallLog()) handled += c.method == "finishPurchase" && c.argValues.at(1) == "true";
            EXPECT_EQ(handled, 1) << "stop " << stop;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel
