#include "sdk/samples/SampleKelmBootstrap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK::Samples {
namespace {

using testing::StandinConfig;
using V = std::vector<std::string>;

// The sample host over the stand-in SDK, with its configuration file in a temporary asset folder.
class SampleHostTest : public testing::StandinTest {
protected:
    SampleHostTest() {
        // A new store for each test keeps snapshot text saved by one test out of the next.
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        std::filesystem::create_directories(assets / "config");
        engine::AssetFolder::SetRoot(assets.path());
        // The terms are accepted automatically, so the start-up can reach BootstrapReady without a
        // player.
        Install(true, std::string(R"({"terms":{"autoAccept":true}})"));
    }
    // The root is cleared in the destructor body, while the temporary folder still exists; members
    // are destroyed only after it.
    ~SampleHostTest() override { engine::AssetFolder::SetRoot({}); }

    void WriteConfig(const std::string& text) { std::ofstream(assets / "config/yvsdk_direct_config.json") << text; }
    SampleKelmBootstrap& MakeHost() { return world().CreateObject("SampleHost").AddComponent<SampleKelmBootstrap>(); }
    // Frames, paced so that the file read (on a thread of its own) gets real time, until the
    // host's configuration read has led to a Java object; false once the read gave up.
    bool HostStarted() {
        // At 60 frames a second, 400 frames are about 6.7 seconds of game time, beyond the host's
        // five-second limit, so a read still open by then has been given up.
        for (int frame = 0; frame < 400; ++frame) {
            if ((standin = Standin::KelmBridgeStandin::Latest())) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Gives the names of the calls from index from onwards. Taking the log's size before an action
    // and passing it here leaves just the calls that followed.
    V CallsAfter(size_t from) const {
        V out;
        auto log = standin->CallLog();
        for (size_t i = from; i < log.size(); ++i) out.push_back(log[i].method);
        return out;
    }

    engine::test::TempDir assets;
};

TEST_F(SampleHostTest, StartsTheSdkInOrderAndAcknowledgesEachPurchaseOnceLogged) {
    WriteConfig(StandinConfig());
    testing::LogRecorder logs;
    SampleKelmBootstrap& host = MakeHost();
    ASSERT_TRUE(HostStarted());
    EXPECT_EQ(CallsAfter(0), (V{"attachKelm", "initialize", "installBuiltinUi", "setSnapshotProvider", "bootstrap"}));
    ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapReady"); }));
    EXPECT_EQ(logs.Infos("[YaravoSDK] ready: player-1"), 1);

    const size_t before = standin->CallLog().size();
    const std::string withGrant = R"({"transactionKey":"txn-1","grantId":"grant-1","rewardJson":{"coin":5}})";
    standin->InjectEvent("PurchaseVerified", withGrant);
    // Each purchase is delivered twice, as may happen when an order is recovered. The repeat must
    // be acknowledged again, but its reward must not be granted or saved again.
    standin->InjectEvent("PurchaseVerified", withGrant);
    standin->InjectEvent("ServerGrantResult", R"({"transactionKey":"txn-2","grantId":"","projection":{"coin":9}})");
    standin->InjectEvent("ServerGrantResult", R"({"transactionKey":"txn-2","grantId":"","projection":{"coin":9}})");
    Frame();
    // Each pair gives finishPurchase and saveCloudNow for the first delivery and a lone
    // finishPurchase for the repeat, six calls in all.
    EXPECT_EQ(CallsAfter(before), (V{"finishPurchase", "saveCloudNow", "finishPurchase", "finishPurchase", "saveCloudNow",
                                     "finishPurchase"}));
    EXPECT_EQ(logs.Infos("[YaravoSDK] grant reward: {\"coin\":5}"), 1);
    EXPECT_EQ(logs.Infos("[YaravoSDK] refresh projection: {\"coin\":9}"), 1);
    EXPECT_EQ(host.processedTransactions(), (std::set<std::string>{"grant-1", "txn-2"})) << "no grant id: the key decides";
    for (auto& call : standin->CallLog())
        if (call.method == "finishPurchase") EXPECT_EQ(call.argValues[1], "true");

    // A destroyed host hears nothing more.
    host.gameObject().Destroy();
    Frame();
    // Measured after the frame that follows the destruction, so calls made by the teardown itself
    // are not counted.
    const size_t afterDestroy = standin->CallLog().size();
    standin->InjectEvent("PurchaseVerified", R"({"transactionKey":"txn-3","grantId":"grant-3"})");
    Frame();
    EXPECT_EQ(CallsAfter(afterDestroy), V{});
}

TEST_F(SampleHostTest, LifecycleIsForwardedAsTheSampleMapsIt) {
    WriteConfig(StandinConfig());
    MakeHost();
    ASSERT_TRUE(HostStarted());
    struct Case {
        std::function<void()> raise;
        V calls;
    } cases[] = {
        {[&] { world().NotifyApplicationFocus(false); }, {"onHostPause"}},
        {[&] { world().NotifyApplicationFocus(true); }, {}},
        {[&] { world().NotifyApplicationPause(true); }, {"onHostPause", "onHostStop"}},
        {[&] { world().NotifyApplicationPause(false); }, {"onHostResume"}},
        {[&] { world().NotifyApplicationQuit(); }, {"onHostPause", "onHostStop", "onHostDestroy"}},
    };
    // The cases share one host and run in table order, so the resume follows a real pause.
    // Regained focus forwards nothing; only the end of an application pause resumes the SDK.
    for (const auto& c : cases) {
        const size_t before = standin->CallLog().size();
        c.raise();
        EXPECT_EQ(CallsAfter(before), c.calls);
    }
}

TEST_F(SampleHostTest, FailedConfigurationReadLeavesTheSdkUninitialised) {
    testing::LogRecorder logs;
    MakeHost();  // no file at all
    EXPECT_FALSE(HostStarted());
    EXPECT_EQ(logs.Errors("[YaravoSDK] config load failed: "), 1);
    EXPECT_FALSE(YaravoSdkKelm::hasBridge());
}

TEST_F(SampleHostTest, ConfigurationReadThatNeverEndsTimesOutAfterFiveSeconds) {
    const auto fifo = assets / "config/yvsdk_direct_config.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // reading it blocks until a writer comes
    testing::LogRecorder logs;
    MakeHost();
    // 299 frames are about 4.98 seconds and the two further frames bring it to about 5.02, so the
    // limit is crossed between the two checks.
    Frame(299);  // just short of 5 s at 60 frames a second
    EXPECT_EQ(logs.Errors("timed out"), 0);
    Frame(2);
    EXPECT_EQ(logs.Errors("[YaravoSDK] config load timed out; aborting bootstrap"), 1);
    EXPECT_FALSE(YaravoSdkKelm::hasBridge());
    // Let the abandoned reader finish.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing succeeds only while a reader has the pipe open, so fd can be
    // -1. Closing the write end gives the reader its end of file and releases its thread.
    if (fd >= 0) ::close(fd);
}

TEST_F(SampleHostTest, FailedInitializeIsLoggedAndNothingElseIsCalled) {
    // The configuration has no account, so initialize throws. The bridge object exists by then,
    // which is why HostStarted() still answers true.
    WriteConfig(R"({"standin":{}})");
    testing::LogRecorder logs;
    MakeHost();
    ASSERT_TRUE(HostStarted());
    Frame(2);
    EXPECT_EQ(logs.Errors("[YaravoSDK] initialization failed; check yvsdk_direct_config.json"), 1);
    EXPECT_EQ(CallsAfter(0), (V{"attachKelm", "initialize"}));
}

TEST_F(SampleHostTest, SnapshotProviderKeepsItsTextInThePreferenceStore) {
    SampleKelmBootstrap::SampleSnapshotProvider p;
    EXPECT_EQ(p.BuildSnapshot(), "{}");
    p.ApplySnapshot("{\"merged\":1}");
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("yvsdk_sample_snapshot"), "{\"merged\":1}");
    // A second provider object returns the same text, so the state lives in the store and not in
    // the provider.
    EXPECT_EQ(SampleKelmBootstrap::SampleSnapshotProvider().BuildSnapshot(), "{\"merged\":1}");
    p.ApplySnapshot("");
    EXPECT_EQ(p.BuildSnapshot(), "{}") << "an empty text reads as the empty snapshot";
}

}  // namespace
}  // namespace YaravoSDK::Samples
