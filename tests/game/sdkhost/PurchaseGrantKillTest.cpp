// A purchase against the end of the process: a child boots the game over a real save store and
// the SDK stand-in's files, buys the tool box and is killed at one point of its delivery. The next
// process starts over the same files; the SDK offers the order again at start-up. Wherever the
// child died, the player ends up with the tool box exactly once and the order is acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/shell/Game_Config.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"
#include "tests/game/sdkhost/FileReplaceHook.h"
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

// A purchase killed before the SDK verified it: paid but the verification not yet on disk, the
// player's payment still pending, or the store's completion of that payment landing. The next
// process's order recovery takes the order up by itself (no hook completes it): the coins arrive
// exactly once and the order ends acknowledged.
TEST(PurchaseGrantKillTest, APurchaseKilledBeforeItsVerificationIsGrantedOnceAfterTheRestart) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "purchase-pending-kill";
    const std::string paid = testing::BillingScenario();
    const std::string pending = testing::BillingScenario(R"("outcome":"pending","pendingDelayMs":1000)");
    enum class Halt { BeforeVerifiedWrite, WhilePending };
    const struct {
        const char* what;
        const std::string& scenario;
        Halt halt;
    } cases[] = {
        {"paid, killed as its verification lands", paid, Halt::BeforeVerifiedWrite},
        {"killed while the payment is pending", pending, Halt::WhilePending},
        {"killed as the store completes the pending payment", pending, Halt::BeforeVerifiedWrite},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        testing::KilledChild killed;
        ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
            [&](const testing::Halt& halt) {
                GameProcess game(dir, c.scenario);
                if (!game.ok()) _exit(2);
                // The orders file is written once with the order pending, then again as verified.
                static const testing::Halt* haltOnWrite = nullptr;
                static int ordersWrites = 0;
                haltOnWrite = c.halt == Halt::BeforeVerifiedWrite ? &halt : nullptr;
                testing::beforeFileReplaced = [](const char* target) {
                    if (haltOnWrite && std::string_view(target).ends_with("/orders.json") && ++ordersWrites == 2) (*haltOnWrite)(1);
                };
                bool sawPending = false;
                DrembleSdkBootstrap::Instance()->Router().OnPurchasePending.Connect(DrembleSdkBootstrap::Instance(),
                                                                                   [&](const std::string&) { sawPending = true; });
                ShopManager::Instance()->Purchase(testing::kCoins1000);
                if (c.halt == Halt::WhilePending && game.StepUntil([&] { return sawPending; })) halt(1);
                game.StepUntil([] { return false; }, 240);
            },
            killed))
            << c.what;

        // The one account's orders file.
        std::filesystem::path ordersFile;
        for (const auto& account : std::filesystem::directory_iterator(dir / "sdk" / "accounts"))
            if (std::filesystem::exists(account.path() / "orders.json")) ordersFile = account.path() / "orders.json";
        auto readOrders = [&] {
            std::ifstream in(ordersFile);
            auto j = nlohmann::ordered_json::parse(in, nullptr, false);
            return j.is_array() ? j : nlohmann::ordered_json::array();
        };
        ASSERT_EQ(readOrders().size(), 1u) << c.what << ": the order was on disk when the child died";
        ASSERT_EQ(readOrders()[0].value("state", ""), "pending") << c.what;

        GameProcess next(dir, c.scenario);
        ASSERT_TRUE(next.ok()) << c.what;
        auto standin = KelmBridgeStandin::Latest();
        auto handledAcks = [&] {
            int n = 0;
            for (const auto& call : standin->CallLog()) n += call.method == "finishPurchase" && call.argValues.at(1) == "true";
            return n;
        };
        ASSERT_TRUE(next.StepUntil([&] { return handledAcks() >= 1 && readOrders()[0].value("state", "") == "consumed"; }))
            << c.what << ": the order was never delivered";
        // Later recoveries find nothing more to deliver.
        next.StepUntil([] { return false; }, 30);
        standin->TriggerRecovery();
        next.StepUntil([] { return false; }, 120);
        EXPECT_EQ(handledAcks(), 1) << c.what;
        EXPECT_EQ(next.Amount(ResourceType::Coin), Game_Config::Initial_Coin + 1000) << c.what;
        EXPECT_EQ(DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::ProcessedTransactionsKey),
                  std::vector<std::string>{readOrders()[0].value("transactionKey", "")})
            << c.what;
        EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty()) << c.what;
        EXPECT_TRUE(standin->PendingOrders().empty()) << c.what;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel
