/*
 * Steps a world frame by frame while the SDK host starts up against a scripted SDK, and checks
 * when the scene gate and the cloud-write gate open or shut. A start-up loads the recharge
 * catalogue and the configuration, initializes the SDK, and settles as ready or as blocked with a
 * code. Codes raised by the host itself can be retried from the beginning, whereas a block from
 * the SDK is lifted by a later SDK event. The fixture answers asset reads, records cloud-gate
 * calls and pumps the SDK before each world step. A test must set up the SDK and its reads before
 * loading the scene, because the host starts with it.
 */
#include "game/sdkhost/DrembleSdkBootstrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AppServices.h"
#include "engine/platform/AssetFolder.h"
#include "game/scenes/GameScenes.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleStartupPanel.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/StreamingAssets.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "sdk/SdkEvents.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

using engine::AssetReadResult;

// A read the test finishes when it wants to (or never).
engine::Task<AssetReadResult> HeldRead(std::shared_ptr<bool> release, AssetReadResult result) {
    // A named wait: a temporary with captures inside co_await trips the compiler.
    engine::Until released{[release] { return *release; }};
    // The read ends in the first step that finds the flag set. The flag is shared with the
    // fixture's map, so it stays valid for this read even if the map entry is replaced or erased.
    co_await released;
    co_return result;
}

// The helpers and state are public because the failure cases further down arrange their set-up
// through lambdas outside the class.
class DrembleSdkBootstrapTest : public testing::ShellTest {
public:
    // At this step one second is 60 frames, so the five-second read deadline is about 300 frames,
    // well inside StepUntil's default of 900.
    static constexpr double kDt = 1.0 / 60;

    DrembleSdkBootstrapTest() {
        // The gate's accessor is static, so one left by an earlier test would answer for a host
        // that is gone.
        StartupGate::SetAccessor(nullptr);
        RegisterGameScenes(*world);
        // Only the save store and the host: what the host does, without the starter's scene switch.
        world->scenes().Register("HostOnly", [](engine::Scene& s) {
            s.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            s.CreateObject("DrembleSdkBootstrap").AddComponent<DrembleSdkBootstrap>();
        });
    }
    ~DrembleSdkBootstrapTest() override {
        SdkHostHooks::ResetAll();  // hooks may hold a test body's locals; the host calls them as it goes
        // The world goes before the SDK, because destroying the host still runs its own shutdown
        // steps. The hooks are already cleared by then, so those steps cannot reach a finished
        // test's locals.
        world.reset();
        sdk.reset();
        StartupGate::SetAccessor(nullptr);
        testing::StandinSdk::ResetSdkSide();
    }

    // Installs the cloud-gate recorder as well, so a test that wants its own SetCloudSdkReady hook
    // has to assign it after this call.
    void UseStandin(std::optional<std::string> scenario = std::string(testing::kReadyScenario)) {
        sdk = std::make_unique<testing::StandinSdk>(std::move(scenario));
        RecordCloudGate();
    }
    // Separate from UseStandin so that the case without any SDK can still record the gate.
    void RecordCloudGate() {
        SdkHostHooks::SetCloudSdkReady = [this](bool ready) { cloudGate.push_back(ready); };
    }
    // Reads of one path answered by the test: held until released, or with a given result.
    void HoldRead(const std::string& path, AssetReadResult result = {true, "{}", ""}) {
        // Having an entry in this map is what holds a path; its flag says whether the hold has
        // been released.
        held[path] = std::make_shared<bool>(false);
        answers[path] = std::move(result);
        // The maps are looked up when a read begins, so paths added later are honoured too. A hold
        // comes first, then a prepared answer, and any other path is really read.
        StreamingAssets::reader = [this](const std::string& p) -> engine::Task<AssetReadResult> {
            // Noted for every path, so the list's size counts the reads and its entries give their
            // start times. Unscaled time is used because the deadline runs in real time.
            readStarts[p].push_back(world->time().unscaledTime());
            if (held.count(p)) return HeldRead(held[p], answers[p]);
            if (answers.count(p)) return engine::FromResult(answers[p]);
            return StreamingAssets::ReadNow(p);
        };
    }
    void AnswerRead(const std::string& path, AssetReadResult result) {
        HoldRead(path, result);
        // HoldRead has installed the reader and stored the result; dropping the hold makes the
        // next read of this path finish at once.
        held.erase(path);
    }

    void Frame() {
        // The pump comes before the step, so an event injected before Frame is dealt with inside
        // that same frame. The case without an SDK class has no object to pump.
        if (sdk) sdk->Pump(*world);
        world->Step(kDt);
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 900) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. False means the limit ran out.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    DrembleSdkBootstrap* Host() { return DrembleSdkBootstrap::Instance(); }
    // A missing host counts as not settled, so waiting on this also waits for the host to exist.
    bool Settled() { return Host() && (Host()->IsReady() || Host()->IsBlocked()); }
    void Load(const char* scene) { world->scenes().LoadScene(scene); }
    // Without an SDK the count is 0, so a check that a method was not called also works there.
    int Calls(const std::string& method) {
        int n = 0;
        if (sdk && sdk->standin())
            for (auto& c : sdk->standin()->CallLog()) n += c.method == method;
        return n;
    }

    std::unique_ptr<testing::StandinSdk> sdk;
    testing::LogRecorder logs;
    // Each value passed to the cloud gate, in call order: the front is the first call since the
    // last clear, the back the current state.
    std::vector<bool> cloudGate;
    std::map<std::string, std::shared_ptr<bool>> held;
    std::map<std::string, AssetReadResult> answers;
    std::map<std::string, std::vector<double>> readStarts;
};

TEST_F(DrembleSdkBootstrapTest, TheLoaderWaitsBehindTheGateUntilTheSdkIsReady) {
    UseStandin();
    Load("Loader");
    ASSERT_TRUE(Host());
    // The scenes ask the gate and not the host, so the gate has to lead to this very instance.
    EXPECT_EQ(StartupGate::Instance(), Host());
    EXPECT_FALSE(Host()->IsReady());
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    ASSERT_TRUE(Host()->IsReady()) << Host()->LastBlockedError();
    EXPECT_FALSE(Host()->IsBlocked());
    EXPECT_EQ(logs.Infos("[DrembleSdkBootstrap] 启动完成，开放场景闸门: (signed in)"), 1);
    EXPECT_EQ(logs.Infos("player-1"), 0) << "the account id stays out of the log";
    // 1200 frames are 20 seconds, room for the starter's delay and the splash before the home
    // scene.
    EXPECT_TRUE(StepUntil([&] { return world->scenes().GetSceneByName("Main") != nullptr; }, 1200))
        << "the starter went on to the splash and home once the gate opened";
}

TEST_F(DrembleSdkBootstrapTest, TheCloudWriteGateIsShutBeforeTheSdkStartsAndOpenOnceReady) {
    UseStandin();
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    ASSERT_TRUE(Host()->IsReady());
    ASSERT_FALSE(cloudGate.empty());
    EXPECT_FALSE(cloudGate.front());
    EXPECT_TRUE(cloudGate.back());
    const int bootstrapIndex = [&] {
        auto log = sdk->standin()->CallLog();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].method == "bootstrap") return static_cast<int>(i);
        return -1;
    }();
    EXPECT_GE(bootstrapIndex, 0);
}

TEST_F(DrembleSdkBootstrapTest, ABlockedStartUpKeepsThePlayerOnTheStartScreenWithItsCode) {
    // With no stage delay the scripted SDK blocks as soon as it gets that far, and the terms are
    // accepted without a player.
    UseStandin(R"({"bootstrap":{"stageDelayMs":0,"blockCode":"CONFIG_INVALID"},"terms":{"autoAccept":true}})");
    Load("Loader");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_TRUE(Host()->IsBlocked());
    EXPECT_EQ(Host()->LastBlockedError(), "CONFIG_INVALID");
    EXPECT_EQ(logs.Errors("[DrembleSdkBootstrap] 启动被阻断: CONFIG_INVALID"), 1);
    // 120 frames are 2 seconds.
    for (int i = 0; i < 120; ++i) Frame();  // well past the starter's 0.5 s delay
    EXPECT_EQ(world->scenes().GetSceneByName("SplashScreen"), nullptr) << "the gate stays shut";
    auto* panel = world->FindObjectOfType<DrembleStartupPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->status->text, "Start-up blocked: CONFIG_INVALID");
    EXPECT_TRUE(panel->blockedControls->activeSelf());

    // An SDK block is the SDK's to lift: Retry only starts a new login attempt.
    const int attempt = Host()->LoginDiag().attempt();
    // Taken before Retry so that the checks measure its effect alone: the attempt number goes up
    // by one, while the SDK is not initialized again.
    const int initializes = Calls("initialize");
    Host()->Retry();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Host()->LoginDiag().attempt(), attempt + 1);
    EXPECT_EQ(Calls("initialize"), initializes);
    EXPECT_TRUE(Host()->IsBlocked());

    // Exit asks the SDK, which answers with "BootstrapExitRequested": the host quits the app.
    bool quit = false;
    // The handler refers to a local, so it is removed again below before that local ends.
    engine::AppServices::SetQuitHandler([&] { quit = true; });
    Host()->Exit();
    EXPECT_EQ(logs.Infos("[DrembleSdkBootstrap] 请求退出"), 1);
    // Exit only passes the request on; the app quits when the SDK's answering event arrives, hence
    // the few frames allowed.
    ASSERT_TRUE(StepUntil([&] { return quit; }, 10));
    EXPECT_EQ(logs.Infos("[DrembleSdkBootstrap] SDK 请求退出，执行宿主退出策略"), 1);
    engine::AppServices::SetQuitHandler(nullptr);

    // A later "BootstrapReady" from the SDK opens the gate after all.
    sdk->standin()->InjectEvent(YaravoSDK::SdkEvents::BootstrapReady, R"({"userId":"player-1","isNewUser":false})");
    Frame();
    EXPECT_TRUE(Host()->IsReady());
    EXPECT_FALSE(Host()->IsBlocked());
}

// Waits on the host's gate and on the starter's view of it, noting the frame each one ends.
class GateWaiter : public engine::Component {
public:
    // -1 stands for still waiting, which no real frame number can be mistaken for.
    int64_t hostEnded = -1, gateEnded = -1;
    // Two separate routines, so that neither wait delays the other and each notes its own frame.
    void Start() override {
        StartRoutine(WaitHost());
        StartRoutine(WaitGate());
    }

private:
    engine::Routine WaitHost() {
        // Ends on ready alone. A blocked host keeps this suspended, and it goes on if the block is
        // lifted later.
        co_await DrembleSdkBootstrap::Instance()->WaitUntilReady();
        hostEnded = world().time().frameCount();
    }
    engine::Routine WaitGate() {
        co_await StartupGate::WaitUntilReady();
        gateEnded = world().time().frameCount();
    }
};

TEST_F(DrembleSdkBootstrapTest, EveryWaiterGoesOnInTheFrameThatFindsTheGateOpen) {
    UseStandin(R"({"bootstrap":{"stageDelayMs":0,"blockCode":"CONFIG_INVALID"},"terms":{"autoAccept":true}})");
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    // Added only after the host has settled, because the routine uses the host's instance without
    // checking for null.
    auto& waiter = world->CreateObject("waiter").AddComponent<GateWaiter>();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(waiter.hostEnded, -1) << "a blocked start-up keeps its waiters waiting";
    EXPECT_EQ(waiter.gateEnded, -1);
    sdk->standin()->InjectEvent(YaravoSDK::SdkEvents::BootstrapReady, R"({"userId":"player-1"})");
    Frame();
    // Read after the single frame that delivered the event. Equal numbers show that both waiters
    // resumed within that frame and not in the next one.
    const int64_t opened = world->time().frameCount();
    ASSERT_TRUE(Host()->IsReady());
    EXPECT_EQ(waiter.hostEnded, opened);
    EXPECT_EQ(waiter.gateEnded, opened);
}

TEST_F(DrembleSdkBootstrapTest, TheConfigurationReadIsGivenUpAfterFiveSecondsOfRealTime) {
    UseStandin();
    // The held read carries the real configuration text, so that once released it lets the retry
    // finish the start-up.
    HoldRead(DrembleSdkBootstrap::ConfigPath, engine::AssetFolder::ReadText(DrembleSdkBootstrap::ConfigPath));
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    ASSERT_EQ(readStarts[DrembleSdkBootstrap::ConfigPath].size(), 1u);
    const double started = readStarts[DrembleSdkBootstrap::ConfigPath][0];
    const double now = world->time().unscaledTime();
    EXPECT_EQ(Host()->LastBlockedError(), "CONFIG_TIMEOUT");
    EXPECT_GT(now, started + 5.0);
    // The time less one step is the frame before. It must not lie past the deadline, or the host
    // gave up a frame late; the tiny allowance absorbs rounding in the summed steps.
    EXPECT_LE(now - kDt, started + 5.0 + 1e-9) << "given up in the first frame past the deadline";
    EXPECT_EQ(logs.Errors("[DrembleSdkBootstrap] 配置读取超时，中止启动"), 1);
    // The deadline strikes before the SDK is touched, so a retry can still initialize it for the
    // first time.
    EXPECT_EQ(Calls("initialize"), 0);
    EXPECT_TRUE(cloudGate.empty()) << "a local block leaves the cloud-write gate alone";

    // A local code restarts the whole start-up: the catalogue (already loaded) and the read.
    *held[DrembleSdkBootstrap::ConfigPath] = true;
    // The flag is already set by now, so the second read completes without waiting. The block and
    // its code are cleared inside this call, as the next two checks show before any frame runs.
    Host()->Retry();
    EXPECT_FALSE(Host()->IsBlocked());
    EXPECT_EQ(Host()->LastBlockedError(), "");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(readStarts[DrembleSdkBootstrap::ConfigPath].size(), 2u);
    EXPECT_EQ(readStarts[RechargeCatalog::kCatalogPath].size(), 1u) << "the catalogue is read once per process";
    EXPECT_TRUE(Host()->IsReady()) << Host()->LastBlockedError();
}

TEST_F(DrembleSdkBootstrapTest, AReadThatEndsInTheDeadlineFrameIsUsed) {
    UseStandin();
    AssetReadResult config = engine::AssetFolder::ReadText(DrembleSdkBootstrap::ConfigPath);
    ASSERT_TRUE(config.ok);
    HoldRead(DrembleSdkBootstrap::ConfigPath, config);
    Load("HostOnly");
    // The deadline counts from the start of this read and not from the scene load, so the test
    // waits until the read has begun.
    ASSERT_TRUE(StepUntil([&] { return !readStarts[DrembleSdkBootstrap::ConfigPath].empty(); }));
    const double deadline = readStarts[DrembleSdkBootstrap::ConfigPath][0] + 5.0;
    // Step up to the frame whose time first passes the deadline, and finish the read in it.
    while (world->time().unscaledTime() + kDt <= deadline) Frame();
    ASSERT_FALSE(Host()->IsBlocked());
    *held[DrembleSdkBootstrap::ConfigPath] = true;
    // This frame finds the read finished and the deadline passed at once. The finished read has to
    // win, and the SDK is initialized within the same frame.
    Frame();
    EXPECT_GT(world->time().unscaledTime(), deadline);
    EXPECT_FALSE(Host()->IsBlocked()) << Host()->LastBlockedError();
    EXPECT_EQ(Calls("initialize"), 1);
}

// One way for the host's own start-up to fail. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. An empty logged text means that no
// further message is checked.
struct LocalFailure {
    const char* name;
    std::function<void(DrembleSdkBootstrapTest&)> arrange;
    const char* code;
    const char* logged;
};

class DrembleSdkBootstrapFailureTest : public DrembleSdkBootstrapTest,
                                       public ::testing::WithParamInterface<LocalFailure> {};

TEST_P(DrembleSdkBootstrapFailureTest, BlocksWithItsLocalCode) {
    // Comes before the load, because the host begins its reads and SDK calls once the scene is
    // there.
    GetParam().arrange(*this);
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_TRUE(Host()->IsBlocked());
    EXPECT_FALSE(Host()->IsReady());
    EXPECT_EQ(Host()->LastBlockedError(), GetParam().code);
    // Being a local code is what makes Retry run the whole start-up again, so each code in the
    // table has to be recognised as one.
    EXPECT_TRUE(DrembleSdkBootstrap::IsLocalBlockCode(GetParam().code));
    EXPECT_EQ(logs.Errors(std::string("[DrembleSdkBootstrap] 启动进入阻断状态: ") + GetParam().code), 1);
    // Tests the first character, which is the terminator for an empty text.
    if (*GetParam().logged) EXPECT_GE(logs.Errors(GetParam().logged), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DrembleSdkBootstrapFailureTest,
    ::testing::Values(
        LocalFailure{"MissingCatalogue",
                     [](DrembleSdkBootstrapTest& t) {
                         t.UseStandin();
                         t.AnswerRead(RechargeCatalog::kCatalogPath, {false, "", "asset not found"});
                     },
                     "RECHARGE_CATALOG_LOAD_FAILED", "[RechargeCatalog] 商品目录读取失败：asset not found"},
        LocalFailure{"InvalidCatalogue",
                     [](DrembleSdkBootstrapTest& t) {
                         t.UseStandin();
                         // The read succeeds here and the content is refused, yet the code is the
                         // same as for a failed read.
                         t.AnswerRead(RechargeCatalog::kCatalogPath, {true, R"({"products":[{"productId":"a","enabled":"yes"}]})", ""});
                     },
                     "RECHARGE_CATALOG_LOAD_FAILED", ""},
        LocalFailure{"ConfigReadFails",
                     [](DrembleSdkBootstrapTest& t) {
                         t.UseStandin();
                         t.AnswerRead(DrembleSdkBootstrap::ConfigPath, {false, "", "disk on fire"});
                     },
                     "CONFIG_LOAD_FAILED", "[DrembleSdkBootstrap] 配置读取失败: disk on fire"},
        LocalFailure{"NoSdkClass",
                     [](DrembleSdkBootstrapTest& t) {
                         // No SDK object is created afterwards, so the host finds none to
                         // initialize. The recorder and the reader are set by hand because
                         // UseStandin is skipped.
                         testing::StandinSdk::ResetSdkSide();
                         t.RecordCloudGate();
                         StreamingAssets::reader = StreamingAssets::ReadNow;
                     },
                     "SDK_INIT_FAILED", "[DrembleSdkBootstrap] SDK 初始化失败"},
        LocalFailure{"InitializeThrows",
                     [](DrembleSdkBootstrapTest& t) { t.UseStandin(R"({"failures":{"initializeThrows":true}})"); },
                     "SDK_INIT_FAILED", "[DrembleSdkBootstrap] SDK 初始化失败"},
        LocalFailure{"NoBuiltinUi",
                     [](DrembleSdkBootstrapTest& t) { t.UseStandin(R"({"ui":{"builtinUi":false}})"); },
                     "BUILTIN_UI_MISSING", "[DrembleSdkBootstrap] 内置 UI 安装失败"},
        LocalFailure{"ThrowAfterInitialize",
                     [](DrembleSdkBootstrapTest& t) {
                         t.UseStandin();
                         // Throws inside the SDK's start-up, once: the host's later calls go through.
                         SdkHostHooks::SetCloudSdkReady = [thrown = false](bool) mutable {
                             // The exchange returns the old flag: false on the first call, which
                             // throws, and true afterwards. The flag lives in the lambda itself,
                             // which is why it is mutable.
                             if (!std::exchange(thrown, true)) throw std::runtime_error("gate broke");
                         };
                     },
                     "SDK_INIT_FAILED", "[DrembleSdkBootstrap] SDK 启动异常: gate broke"}),
    [](const ::testing::TestParamInfo<LocalFailure>& info) { return std::string(info.param.name); });

TEST_F(DrembleSdkBootstrapTest, EveryEventGoesToItsConsumersInOrderAndOneThatThrowsStopsNoOther) {
    UseStandin();
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    // The consumers are attached only after start-up, so its own events do not end up in the
    // recorded order.
    std::vector<std::string> order;
    // Each consumer notes its call before throwing, so the list proves that the call happened and
    // the log proves that the exception was caught.
    SdkHostHooks::CloudDiagnosticsEvent = [&](const std::string& e, const std::string&) {
        order.push_back("cloud:" + e);
        throw std::runtime_error("diag");
    };
    // The connection is held in a local for the rest of the test while the event is sent.
    auto routed = Host()->Router().OnPurchaseVerified.Connect([&](std::string key, std::string) {
        order.push_back("router:" + key);
        throw std::runtime_error("route");
    });
    SdkHostHooks::ProcessPurchase = [&](const std::string& key, const std::string& product, const std::string& reward) {
        order.push_back("deliver:" + key + "/" + product + "/" + reward);
        throw std::runtime_error("delivery");
    };
    sdk->standin()->InjectEvent(YaravoSDK::SdkEvents::PurchaseVerified,
                                R"({"transactionKey":"txn-1","productId":"com.fennowick.coins1000","rewardJson":{"coin":5}})");
    Frame();
    // The order is diagnostics, router, delivery. All three entries are present although each
    // consumer threw, and the reward reaches delivery as JSON text.
    EXPECT_EQ(order, (std::vector<std::string>{"cloud:PurchaseVerified", "router:txn-1",
                                               "deliver:txn-1/com.fennowick.coins1000/{\"coin\":5}"}));
    EXPECT_EQ(logs.Errors("[DrembleSdkBootstrap] 云存档诊断异常: diag"), 1);
    EXPECT_EQ(logs.Errors("[DrembleSdkBootstrap] 事件路由异常: route"), 1);
    EXPECT_EQ(logs.Errors("[YaravoSDK] handler error: delivery"), 1) << "the host's own step is the bridge's to log";
}

TEST_F(DrembleSdkBootstrapTest, CloudSyncStatesOpenOrShutTheCloudWriteGate) {
    UseStandin();
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    struct Case {
        const char* state;
        // None means the state leaves the gate as it is, so no call at all is expected, rather
        // than a repeat of the current value.
        std::optional<bool> gate;
    };
    for (const Case& c : {Case{"SAVING", std::nullopt}, Case{"ERROR", false}, Case{"IDLE", true}, Case{"LOAD_UNCERTAIN", false},
                          Case{"DIRTY", true}, Case{"MERGING", std::nullopt}}) {
        // Cleared for each state, so the list holds just what this one event caused; a second call
        // would fail the comparison too.
        cloudGate.clear();
        sdk->standin()->InjectEvent(YaravoSDK::SdkEvents::CloudSyncStateChanged, std::string(R"({"state":")") + c.state + "\"}");
        Frame();
        if (c.gate) EXPECT_EQ(cloudGate, std::vector<bool>{*c.gate}) << c.state;
        else EXPECT_TRUE(cloudGate.empty()) << c.state;
        EXPECT_TRUE(Host()->IsReady()) << "the scene gate does not follow the cloud state";
    }
    // A block without a code shuts both gates with an empty code.
    cloudGate.clear();
    sdk->standin()->InjectEvent(YaravoSDK::SdkEvents::BootstrapBlocked, "{}");
    Frame();
    EXPECT_TRUE(Host()->IsBlocked());
    EXPECT_EQ(Host()->LastBlockedError(), "");
    EXPECT_EQ(cloudGate, std::vector<bool>{false});
}

TEST_F(DrembleSdkBootstrapTest, PauseStopsTheSdkOnlyOnceItIsReady) {
    // The stage delay keeps the start-up unfinished after the bootstrap call, leaving frames in
    // which a pause can arrive too early.
    UseStandin(R"({"bootstrap":{"stageDelayMs":100},"terms":{"autoAccept":true}})");
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Calls("bootstrap") == 1; }));
    // Before the host is ready, the SDK hears of the pause but not of the stop, because a stop
    // would trigger a cloud save before the first sync is done. The skip is logged instead.
    world->NotifyApplicationPause(true);
    EXPECT_EQ(Calls("onHostPause"), 1);
    EXPECT_EQ(Calls("onHostStop"), 0);
    EXPECT_EQ(logs.Infos("[DrembleCloud] 启动同步完成前跳过 OnHostStop 云保存"), 1);
    world->NotifyApplicationPause(false);
    EXPECT_EQ(Calls("onHostResume"), 1);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    ASSERT_TRUE(Host()->IsReady());
    // The same pause now reaches the stop as well, which gives the second pause and the first
    // stop.
    world->NotifyApplicationPause(true);
    EXPECT_EQ(Calls("onHostPause"), 2);
    EXPECT_EQ(Calls("onHostStop"), 1);
    // Quitting adds its own stop, even though the app is already paused, and then the destroy.
    world->NotifyApplicationQuit();
    EXPECT_EQ(Calls("onHostStop"), 2);
    EXPECT_EQ(Calls("onHostDestroy"), 1);
}

TEST_F(DrembleSdkBootstrapTest, AGrantLeftHalfDoneByTheLastRunIsRolledBackBeforeTheSdkStarts) {
    // What an interrupted grant leaves: the journal of the record before it, and the record after.
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, R"({"1":999})");
    // The snapshot pairs a presence flag with each stored text; only the resource record is
    // present here. Restoring it must turn the 999 above back into 200.
    PlayerPrefsHelper::SetString(std::string(DrembleRewardTransaction::PendingPrefix) + "txn-cut",
                                 DrembleRewardTransaction::StateSnapshot{true, R"({"1":200})", false, "", false, ""}.ToJson());
    UseStandin();
    // Neither hook reports the grant as recorded, so recovery has to restore the journal instead
    // of just dropping it.
    SdkHostHooks::IsTransactionProcessed = [](const std::string&) { return false; };
    SdkHostHooks::IsRedeemProcessed = [](const std::string&) { return false; };
    std::string recordWhenTheSdkStarted;
    // Takes the place of the recorder UseStandin installed. The cloud gate is first called just
    // before the SDK starts, so keeping only the first record seen shows what was stored at that
    // moment.
    SdkHostHooks::SetCloudSdkReady = [&](bool) {
        if (recordWhenTheSdkStarted.empty()) recordWhenTheSdkStarted = PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey);
    };
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(recordWhenTheSdkStarted, R"({"1":200})");
    EXPECT_TRUE(DrembleRewardTransaction::PendingKeys().empty());
}

TEST_F(DrembleSdkBootstrapTest, ASecondHostDestroysItselfAndShutsTheSharedCloudGate) {
    UseStandin();
    Load("HostOnly");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    // Holds on to the first host, so that the later comparison shows the instance was not handed
    // over to the copy.
    engine::Ref<DrembleSdkBootstrap> first(Host());
    cloudGate.clear();
    world->CreateObject("DrembleSdkBootstrap (copy)").AddComponent<DrembleSdkBootstrap>();
    // The frames give the copy time to start, notice the existing host and be destroyed.
    Frame();
    Frame();
    EXPECT_EQ(Host(), first.get());
    EXPECT_EQ(world->FindObjectsOfType<DrembleSdkBootstrap>(true).size(), 1u);
    EXPECT_EQ(cloudGate, std::vector<bool>{false}) << "the copy's destroy hook shuts the shared gate";
    EXPECT_EQ(Calls("initialize"), 1) << "the copy took no part";
    // The scene gate stays open on the first host even though the shared cloud gate has just been
    // shut.
    EXPECT_TRUE(first->IsReady());
}

}  // namespace
}  // namespace Quorvel
