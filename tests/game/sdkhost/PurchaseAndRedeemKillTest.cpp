// Purchases and redeem codes against the end of the process, at every kind of write. A child boots
// the game over a real save store and the SDK stand-in's files and goes through a fixed mix of
// coin packs, a tool box, a pass and redeem codes, some of them at once. Every write the save
// store makes to its files and every file the stand-in replaces is one operation; the child kills
// itself just before operation N. The parent measures how many operations a whole run makes, then
// kills runs at points spread over all of them and starts the game again over what was left: the
// stand-in's order recovery verifies an order the kill caught before its verification and offers
// every unacknowledged one, and the player types every code once more. Wherever the run died,
// each order and each code is granted exactly once and every order ends acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "sdk/standin/StandinRedeem.h"
#include "tests/game/sdkhost/FileReplaceHook.h"
#include "tests/game/sdkhost/GameProcess.h"

namespace Quorvel {
namespace {

using testing::GameProcess;
using YaravoSDK::Standin::KelmBridgeStandin;
using Json = nlohmann::ordered_json;

constexpr const char* kCoins = "com.fennowick.coins1000";
constexpr const char* kTools = "com.fennowick.bundle_tools";
constexpr const char* kPass = "com.fennowick.gp499";

struct Code {
    const char* code;
    int coin, hammer, dice;
};
constexpr Code kCodes[] = {{"SPRING-COINS", 100, 0, 0}, {"TOOLS-GIFT", 0, 2, 1}, {"PASS-GIFT", 300, 0, 0}};

std::string Scenario() {
    Json codes = Json::object();
    for (const Code& c : kCodes) {
        Json reward = Json::object();
        if (c.coin) reward["coin"] = c.coin;
        if (c.hammer) reward["hammer"] = c.hammer;
        if (c.dice) reward["dice"] = c.dice;
        codes[c.code] = {{"reward", reward}};
    }
    Json s = {{"bootstrap", {{"stageDelayMs", 0}}}, {"terms", {{"autoAccept", true}}}, {"billing", Json::object()},
              {"redeem", {{"codes", codes}}}};
    return s.dump();
}

// One step of the mix: a purchase, a code, or both started in the same frame.
struct MixStep {
    const char* product;  // null: none; kPass goes through the pass purchase
    const char* code;     // null: none
};
constexpr MixStep kMix[] = {
    {kCoins, "SPRING-COINS"}, {kTools, nullptr}, {nullptr, "TOOLS-GIFT"}, {kPass, nullptr}, {kCoins, "PASS-GIFT"},
};

int HandledAcks(const KelmBridgeStandin& s) {
    int n = 0;
    for (const auto& c : s.CallLog()) n += c.method == "finishPurchase" && c.argValues.at(1) == "true";
    return n;
}

// Plays the whole mix; false when a step did not finish in time.
bool PlayMix(GameProcess& game) {
    auto standin = KelmBridgeStandin::Latest();
    int bought = 0;
    for (const MixStep& step : kMix) {
        auto& giftCode = DrembleSdkBootstrap::Instance()->GiftCode();
        if (step.product == kPass) ShopManager::Instance()->PurchaseMembershipPass(MembershipPassKind::Golden);
        else if (step.product) ShopManager::Instance()->Purchase(step.product);
        if (step.code) giftCode.Redeem(step.code);
        bought += step.product != nullptr;
        if (!game.StepUntil([&] { return HandledAcks(*standin) >= bought && !giftCode.IsRedeeming(); })) return false;
        game.StepUntil([] { return false; }, 5);  // the saves it asked for go out
    }
    return true;
}

// The operation counter of the child: the save store's disk writes and syncs made on the main
// thread (the checkpointer's own are left out, so the count repeats from run to run) and the
// stand-in's file replacements, once armed.
std::thread::id g_main;
std::atomic<bool> g_armed{false};
int64_t g_ops = 0, g_killAt = -1;

void CountOperation() {
    if (!g_armed || std::this_thread::get_id() != g_main) return;
    if (++g_ops == g_killAt) raise(SIGKILL);
}

void CountStandinWrite(const char* target) {
    if (std::string_view(target).find("/sdk/") != std::string_view::npos) CountOperation();
}

// Runs the mix in a child killed before operation killAt (never, when negative). The child's exit
// code: 0 ran to the end, other values a failure; the operations made reach the parent on fd.
pid_t RunChild(const std::filesystem::path& dir, int64_t killAt, int fd) {
    const pid_t child = fork();
    if (child != 0) return child;
    g_main = std::this_thread::get_id();
    g_killAt = killAt;
    engine::SqlitePreferenceStore::SetDiskWriteHook(
        [](engine::SqlitePreferenceStore::DiskAccess, engine::SqlitePreferenceStore::DiskFile) { CountOperation(); });
    testing::beforeFileReplaced = CountStandinWrite;
    int code = 0;
    {
        GameProcess game(dir, Scenario());
        if (!game.ok()) _exit(2);
        g_armed = true;
        if (!PlayMix(game)) code = 3;
        g_armed = false;
    }
    if (write(fd, &g_ops, sizeof g_ops) != sizeof g_ops) code = 4;
    _exit(code);
}

struct Baseline {
    int coin, hammer, glove, dice;
};

// The game over what the child left: recovery, the payments the store completes, every code
// typed again; then the checks, each labelled with where the child was stopped.
// A run that went to its end has every order of the mix.
void RestartAndCheck(const std::filesystem::path& dir, const Baseline& base, const std::string& stop, bool ranToEnd) {
    GameProcess next(dir, Scenario());
    ASSERT_TRUE(next.ok()) << stop;
    auto standin = KelmBridgeStandin::Latest();
    const std::string user = YaravoSDK::YaravoSdkKelm::GetUserId();
    const auto ordersFile = dir / "sdk" / YaravoSDK::Standin::StandinStore::AccountFile(user, "orders.json");
    auto readOrders = [&] {
        std::ifstream in(ordersFile);
        if (!in) return Json::array();
        Json j = Json::parse(in, nullptr, false);
        return j.is_array() ? j : Json::array();
    };
    // Every order was paid at once: one the kill caught before its verification has been
    // verified by the start-up's recovery, with no help from the store.
    for (const Json& o : readOrders()) EXPECT_NE(o.value("state", ""), "pending") << stop << " " << o.dump();
    ASSERT_TRUE(next.StepUntil([&] { return standin->PendingOrders().empty(); })) << stop;
    auto& giftCode = DrembleSdkBootstrap::Instance()->GiftCode();
    for (const Code& c : kCodes) {
        giftCode.Redeem(c.code);
        ASSERT_TRUE(next.StepUntil([&] { return !giftCode.IsRedeeming(); })) << stop << " " << c.code;
    }
    next.StepUntil([] { return false; }, 10);

    std::map<std::string, int> bought;
    std::vector<std::string> keys;
    for (const Json& o : readOrders()) {
        EXPECT_EQ(o.value("state", ""), "consumed") << stop << " " << o.dump();
        ++bought[o.value("productId", "")];
        keys.push_back(o.value("transactionKey", ""));
    }
    auto processed = DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::ProcessedTransactionsKey);
    std::sort(keys.begin(), keys.end());
    std::sort(processed.begin(), processed.end());
    EXPECT_EQ(processed, keys) << stop << ": every order processed once, nothing else";

    std::vector<std::string> redeemIds;
    for (const Code& c : kCodes) redeemIds.push_back(YaravoSDK::Standin::StandinRedeem::RedeemId(user, c.code));
    auto redeemed = DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::ProcessedRedeemsKey);
    std::sort(redeemIds.begin(), redeemIds.end());
    std::sort(redeemed.begin(), redeemed.end());
    EXPECT_EQ(redeemed, redeemIds) << stop << ": every code processed once";
    EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty()) << stop;

    int codeCoin = 0, codeHammer = 0, codeDice = 0;
    for (const Code& c : kCodes) codeCoin += c.coin, codeHammer += c.hammer, codeDice += c.dice;
    const int coins = bought[kCoins], tools = bought[kTools];
    EXPECT_LE(bought[kPass], 1) << stop;
    if (ranToEnd) EXPECT_EQ(bought, (std::map<std::string, int>{{kCoins, 2}, {kTools, 1}, {kPass, 1}})) << stop;
    EXPECT_EQ(next.Amount(ResourceType::Coin), base.coin + 1000 * coins + 1500 * tools + codeCoin) << stop;
    EXPECT_EQ(next.Amount(ResourceType::Hammer), base.hammer + 3 * tools + codeHammer) << stop;
    EXPECT_EQ(next.Amount(ResourceType::BoxingGlove), base.glove + 2 * tools) << stop;
    EXPECT_EQ(next.Amount(ResourceType::Dice), base.dice + 2 * tools + codeDice) << stop;
}

int KillPoints() {
    const char* env = std::getenv("QUORVEL_KILL_POINTS");
    const int n = env ? std::atoi(env) : 100;
    return n > 0 ? n : 100;
}

TEST(PurchaseAndRedeemKillTest, EveryOrderAndCodeIsGrantedOnceWhereverTheRunIsKilled) {
    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "purchase-redeem-kill";
    std::filesystem::remove_all(dir);
    Baseline base{};
    {
        GameProcess fresh(dir / "fresh", Scenario());
        ASSERT_TRUE(fresh.ok());
        base = {fresh.Amount(ResourceType::Coin), fresh.Amount(ResourceType::Hammer),
                fresh.Amount(ResourceType::BoxingGlove), fresh.Amount(ResourceType::Dice)};
    }

    auto run = [&](int64_t killAt, int64_t& ops) {
        std::filesystem::remove_all(dir / "run");
        std::filesystem::create_directories(dir / "run");
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t child = RunChild(dir / "run", killAt, fds[1]);
        close(fds[1]);
        ops = -1;
        if (read(fds[0], &ops, sizeof ops) != sizeof ops) ops = -1;
        close(fds[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return -1;
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL ? 1 : -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -WEXITSTATUS(status) - 10;
    };

    // A whole run: how many operations there are to kill at, and that the mix itself grants right.
    int64_t total = 0;
    ASSERT_EQ(run(-1, total), 0) << "the clean run did not finish";
    ASSERT_GT(total, 0);
    RestartAndCheck(dir / "run", base, "clean run", true);

    const int points = static_cast<int>(std::min<int64_t>(KillPoints(), total));
    int killed = 0;
    for (int i = 0; i < points && !HasFatalFailure(); ++i) {
        const int64_t at = 1 + i * total / points;
        const std::string stop = "kill before operation " + std::to_string(at) + " of " + std::to_string(total);
        int64_t ops = 0;
        const int outcome = run(at, ops);
        ASSERT_GE(outcome, 0) << stop << ": the child failed (" << outcome << ")";
        killed += outcome == 1;
        RestartAndCheck(dir / "run", base, stop, outcome == 0);
    }
    EXPECT_GE(killed, points * 9 / 10) << "most runs must die at their point, not run to the end";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel
