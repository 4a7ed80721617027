/*
 * Drives the gate that cloud-save requests pass on their way to the SDK. A request made through
 * Mark or SaveNow is dropped while a snapshot is being applied, blocked while the SDK is not
 * ready, and otherwise reported to the diagnostics hooks and then sent to the bridge. The fixture
 * swaps in a recording bridge and recording hooks, so the tests read the result from bridge calls,
 * diagnostics and log lines. The gate's state is static and outlives a test, which is why the
 * fixture resets it at both ends.
 */
#include "game/sdkhost/DrembleCloudDirty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaInterop.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "tests/sdk/SdkTestSupport.h"

namespace Quorvel::testing {
namespace {

using engine::java::ClassRegistry;
using engine::java::JavaArgs;
using engine::java::JavaValue;
using YaravoSDK::YaravoSdkKelm;
using V = std::vector<std::string>;

// The SDK's bridge class, keeping the cloud-save calls it gets; it can throw like a Java call.
class CloudCallBridge final : public engine::java::JavaObject {
public:
    std::string_view className() const override { return YaravoSdkKelm::BridgeClass; }
    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        if (method == "markCloudDirty" || method == "saveCloudNow") {
            // Kept before the throw below, so a call that fails still shows up in the list. The
            // first argument is read as a string for these two methods only.
            calls.push_back(std::string(method) + " " + *args[0].AsString());
            if (throws) throw engine::java::JavaException("java.lang.IllegalStateException", "cloud offline");
        }
        return {};
    }
    V calls;
    bool throws = false;
};

class DrembleCloudDirtyTest : public YaravoSDK::testing::BridgeTest {
protected:
    DrembleCloudDirtyTest() {
        DrembleCloudDirty::Reset();
        CloudDiagnosticsHooks::ResetAll();
        // The factory hands out the fixture's own bridge, so what the SDK calls and what a test
        // inspects are the same object.
        ClassRegistry::Register(YaravoSdkKelm::BridgeClass, [this](JavaArgs) { return bridge; });
        EXPECT_TRUE(YaravoSdkKelm::Initialize("{}"));
        CloudDiagnosticsHooks::RecordSaveRequested = [this](const std::string& reason, const std::string& mode) {
            diagnostics.push_back("requested " + reason + " " + mode);
        };
        CloudDiagnosticsHooks::RecordWriteBlocked = [this](const std::string& action, const std::string& reason,
                                                           const std::string& cause) {
            diagnostics.push_back("blocked " + action + " " + reason + " " + cause);
        };
    }
    ~DrembleCloudDirtyTest() override {
        // The factory and both hooks capture this fixture, so they have to go here, while its
        // members still exist.
        ClassRegistry::Unregister(YaravoSdkKelm::BridgeClass);
        CloudDiagnosticsHooks::ResetAll();
        DrembleCloudDirty::Reset();
    }

    std::shared_ptr<CloudCallBridge> bridge = std::make_shared<CloudCallBridge>();
    V diagnostics;
    YaravoSDK::testing::LogRecorder log;
};

TEST_F(DrembleCloudDirtyTest, GateDecidesEveryRequest) {
    struct Case {
        const char* name;
        bool ready;
        int applying;  // applications under way
        V sdkCalls;
        V diagnostics;
        int infos, warnings;
    };
    const std::vector<Case> cases = {
        {"shut before the SDK is ready", false, 0, {},
         {"blocked mark_dirty resource_changed bootstrap_not_ready", "blocked save_now level_completed bootstrap_not_ready"},
         0, 2},
        {"open", true, 0, {"markCloudDirty resource_changed", "saveCloudNow level_completed"},
         {"requested resource_changed debounced", "requested level_completed immediate"}, 0, 0},
        {"applying a snapshot, open", true, 1, {}, {}, 2, 0},
        {"applying a snapshot, shut: applying is said first", false, 2, {}, {}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrembleCloudDirty::Reset();
        DrembleCloudDirty::SetSdkReady(c.ready);
        // These applications are not ended inside the loop; the next case starts over from Reset.
        for (int i = 0; i < c.applying; ++i) DrembleCloudDirty::BeginSnapshotApply();
        // Emptied after the gate is set up, so only what the two requests below cause is compared.
        bridge->calls.clear();
        diagnostics.clear();
        // The log keeps growing across the cases, so each case compares the increase from here and
        // not the total.
        const int infos = log.Infos("[DrembleCloud] 快照应用期间忽略 ");
        const int warnings = log.Warnings("[DrembleCloud] BootstrapReady 前阻止 ");

        DrembleCloudDirty::Mark("resource_changed");
        DrembleCloudDirty::SaveNow("level_completed");

        EXPECT_EQ(bridge->calls, c.sdkCalls);
        EXPECT_EQ(diagnostics, c.diagnostics);
        EXPECT_EQ(log.Infos("[DrembleCloud] 快照应用期间忽略 ") - infos, c.infos);
        EXPECT_EQ(log.Warnings("[DrembleCloud] BootstrapReady 前阻止 ") - warnings, c.warnings);
    }
    // Totals over the whole table: both applying cases log this line once, while the blocked line
    // below comes from the first case alone.
    EXPECT_EQ(log.Infos("[DrembleCloud] 快照应用期间忽略 save_now(level_completed)"), 2);
    EXPECT_EQ(log.Warnings("[DrembleCloud] BootstrapReady 前阻止 mark_dirty(resource_changed)，避免空快照覆盖远端"), 1);
}

TEST_F(DrembleCloudDirtyTest, RefusedRequestIsDroppedNotSentWhenTheGateOpens) {
    // The gate is shut after the fixture's Reset, so this request is refused. It is not queued
    // either: opening the gate on the next line sends nothing.
    DrembleCloudDirty::Mark("purchase_result");
    DrembleCloudDirty::SetSdkReady(true);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(log.Infos("[DrembleCloud] SDK 云同步写入门状态: READY"), 1);
    DrembleCloudDirty::SetSdkReady(false);
    EXPECT_EQ(log.Infos("[DrembleCloud] SDK 云同步写入门状态: BLOCKED"), 1);
}

TEST_F(DrembleCloudDirtyTest, ThrowingSdkCallIsLoggedAndTheCallerGoesOn) {
    DrembleCloudDirty::SetSdkReady(true);
    bridge->throws = true;
    EXPECT_NO_THROW(DrembleCloudDirty::Mark("resource_changed"));
    EXPECT_NO_THROW(DrembleCloudDirty::SaveNow("gift_code_reward"));
    EXPECT_EQ(bridge->calls, (V{"markCloudDirty resource_changed", "saveCloudNow gift_code_reward"}));
    // Only the start of the line is matched; what follows the colon is left open.
    EXPECT_EQ(log.Warnings("[DrembleCloud] MarkCloudDirty 失败(resource_changed): "), 1);
    EXPECT_EQ(log.Warnings("[DrembleCloud] SaveCloudNow 失败(gift_code_reward): "), 1);
    EXPECT_EQ(diagnostics, (V{"requested resource_changed debounced", "requested gift_code_reward immediate"}))
        << "the request is reported before the SDK is called";
}

TEST_F(DrembleCloudDirtyTest, DepthNeverGoesBelowZero) {
    DrembleCloudDirty::EndSnapshotApply();
    EXPECT_EQ(DrembleCloudDirty::SuppressionDepth(), 0);
    DrembleCloudDirty::BeginSnapshotApply();
    DrembleCloudDirty::BeginSnapshotApply();
    DrembleCloudDirty::EndSnapshotApply();
    EXPECT_TRUE(DrembleCloudDirty::IsApplyingSnapshot());
    DrembleCloudDirty::EndSnapshotApply();
    // One End too many. If the depth went to -1 here, the next Begin would only bring it back to
    // 0, and requests would pass while a snapshot is being applied.
    DrembleCloudDirty::EndSnapshotApply();
    EXPECT_FALSE(DrembleCloudDirty::IsApplyingSnapshot());
    DrembleCloudDirty::BeginSnapshotApply();
    EXPECT_TRUE(DrembleCloudDirty::IsApplyingSnapshot()) << "one Begin after extra Ends counts again";
}

}  // namespace
}  // namespace Quorvel::testing
