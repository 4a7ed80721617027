// The stand-in's start-up cloud sync against an account that already has a cloud copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/standin/StandinStore.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK::testing {
namespace {

using Json = nlohmann::ordered_json;
using V = std::vector<std::string>;

class StandinCloudSyncTest : public StandinTest {
protected:
    // The provider stands for a game whose state is `local` and which adopts what it is handed.
    void GameHolds(const std::string& local) {
        // Both callbacks share this member, so a build after an apply returns the adopted copy. An
        // apply without a value is recorded as (null) and leaves the state as it was.
        state = local;
        provider->build = [this] { return std::optional<std::string>(state); };
        provider->apply = [this](const std::optional<std::string>& merged) {
            applied.push_back(merged.value_or("(null)"));
            state = merged.value_or(state);
        };
    }
    // Starts in pump mode with `remote` as the account's cloud copy and runs to the end of start-up.
    void StartWithRemote(const std::optional<std::string>& remote, const std::string& cloud = "{}") {
        // In pump mode the remote copy can still be set after Start, because the sync does its
        // loading in the frames that RunUntil drives.
        Start(true, R"({"terms":{"autoAccept":true},"cloud":)" + cloud + "}");
        if (remote) standin->SetRemoteSnapshot("player-1", *remote);
        ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
    }
    // Keeps the cloud entries and cuts off the prefix, which is 22 characters long with its colon:
    // CloudSyncStateChanged:IDLE becomes IDLE.
    V CloudTrace() const {
        V out;
        for (auto& t : Trace())
            if (t.rfind("CloudSyncStateChanged:", 0) == 0) out.push_back(t.substr(22));
        return out;
    }

    std::string state;
    V applied;
};

TEST_F(StandinCloudSyncTest, RemoteCopyIsMergedHandedBackAndTheAdoptedStateUploaded) {
    GameHolds(R"({"schemaVersion":2,"resources":{"CurrentLevel":2},"wallet":{"Coin":10,"savedAt":5},"processedTransactions":["t1"],"savedAt":1})");
    StartWithRemote(R"({"schemaVersion":2,"resources":{"CurrentLevel":6},"wallet":{"Coin":99,"savedAt":50},"processedTransactions":["t0"],"extra":true,"savedAt":2})");
    ASSERT_EQ(applied.size(), 1u);
    const Json merged = Json::parse(applied[0]);
    // The larger level wins, 6 over 2. The remote wallet wins with stamp 50 against 5, and the
    // local t1 stays ahead of the added t0.
    EXPECT_EQ(merged["resources"]["CurrentLevel"], 6);
    EXPECT_EQ(merged["wallet"].dump(), R"({"Coin":99,"savedAt":50})");
    EXPECT_EQ(merged["processedTransactions"].dump(), R"(["t1","t0"])");
    EXPECT_EQ(standin->CloudUploads(), V{applied[0]}) << "what goes up is built after the game adopted the merge";
    EXPECT_EQ(CloudTrace(), (V{"LOADING", "MERGING", "SAVING", "IDLE"}));
    EXPECT_EQ(JSONObject(events.payloadsOf("CloudSyncStateChanged").back())["unmatchedFields"]->str(), "extra");
    EXPECT_FALSE(JSONObject(events.payloadsOf("BootstrapReady").at(0))["isNewUser"]->b());
}

TEST_F(StandinCloudSyncTest, WhatIsUploadedDependsOnWhichSideIsBehind) {
    struct Case {
        const char* name;
        const char* local;
        const char* remote;
        size_t applies;
        V uploads;
    };
    const char* both = R"({"schemaVersion":2,"resources":{"CurrentLevel":3},"wallet":{"Coin":5,"savedAt":9},"savedAt":1})";
    // Level 8 beats 3 and wallet stamp 20 beats 9, so merging with the other copy gives back this
    // one. The game has nothing to adopt, but the remote is behind and must be replaced.
    const char* ahead = R"({"schemaVersion":2,"resources":{"CurrentLevel":8},"wallet":{"Coin":7,"savedAt":20},"savedAt":1})";
    const std::vector<Case> cases = {
        {"equal copies: nothing to do", both, both, 0, {}},
        {"the local copy holds everything: it replaces the stale remote one", ahead, both, 0, {ahead}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all cases, so calls recorded for the previous one have to go
        // before this one is counted.
        applied.clear();
        GameHolds(c.local);
        StartWithRemote(c.remote);
        EXPECT_EQ(applied.size(), c.applies);
        // The upload is compared with the game's own text, including its savedAt of 1, so it comes
        // from build and not from the freshly stamped merge.
        EXPECT_EQ(standin->CloudUploads(), c.uploads);
        standin->Call("onHostDestroy");
        standin.reset();
        YaravoSdkKelm::ResetForColdStart();
        events.clear();
    }
}

TEST_F(StandinCloudSyncTest, WithoutALocalCopyNothingIsUploadedOverTheRemoteOneUntilTheMergeRuns) {
    // An empty object stands for a game that has no copy to offer yet. The remote is loaded, but
    // the merge ends in ERROR instead of treating the empty object as a real state.
    provider->build = [] { return std::optional<std::string>("{}"); };
    provider->apply = [this](const std::optional<std::string>& merged) { applied.push_back(merged.value_or("")); };
    const std::string remote = R"({"schemaVersion":2,"resources":{"CurrentLevel":40},"wallet":{"Coin":5000,"savedAt":70}})";
    StartWithRemote(remote);
    EXPECT_EQ(CloudTrace(), (V{"LOADING", "MERGING", "ERROR"}));
    // The game asks for saves once it is ready: remembered, not uploaded before the merge.
    YaravoSdkKelm::MarkCloudDirty("resource_changed");
    YaravoSdkKelm::SaveCloudNow("level_completed");
    standin->Pump();
    EXPECT_TRUE(standin->CloudUploads().empty());
    // The loaded remote copy stays readable, character for character, even though its merge
    // failed.
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), remote);

    // From here the game has a real copy, so the retry can merge. Its wallet stamp 0 loses to 70,
    // which is why the upload must carry 5000 coins and not an empty wallet.
    GameHolds(R"({"schemaVersion":2,"resources":{"CurrentLevel":1},"wallet":{"savedAt":0}})");
    standin->AdvanceClock(5000);
    ASSERT_TRUE(RunUntil([&] { return !standin->CloudUploads().empty(); }));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(Json::parse(applied[0])["resources"]["CurrentLevel"], 40) << "the retry merges first";
    EXPECT_EQ(Json::parse(standin->CloudUploads().at(0))["wallet"]["Coin"], 5000);
}

TEST_F(StandinCloudSyncTest, ApplyThatThrowsUploadsNothingAndTriesAgain) {
    GameHolds(R"({"schemaVersion":2,"resources":{"CurrentLevel":1},"wallet":{"savedAt":0}})");
    int attempts = 0;
    // Only the first call throws, and it leaves state untouched. The second adopts the merge, so
    // attempts ends at 2 and the uploaded level is 12, the larger of 1 and 12.
    provider->apply = [&](const std::optional<std::string>& merged) {
        if (++attempts == 1) throw std::runtime_error("disk full");
        state = *merged;
    };
    StartWithRemote(R"({"schemaVersion":2,"resources":{"CurrentLevel":12},"wallet":{"savedAt":3}})");
    EXPECT_EQ(CloudTrace(), (V{"LOADING", "MERGING", "ERROR"}));
    EXPECT_EQ(JSONObject(events.payloadsOf("CloudSyncStateChanged").back())["errorCode"]->str(), "APPLY_FAILED");
    EXPECT_TRUE(standin->CloudUploads().empty());
    standin->AdvanceClock(5000);
    ASSERT_TRUE(RunUntil([&] { return !standin->CloudUploads().empty(); }));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(Json::parse(standin->CloudUploads().at(0))["resources"]["CurrentLevel"], 12);
    EXPECT_EQ(CloudTrace().back(), "IDLE");
}

TEST_F(StandinCloudSyncTest, FailedLoadUploadsNothingUntilALoadWorks) {
    GameHolds(R"({"schemaVersion":2,"resources":{"CurrentLevel":1},"wallet":{"savedAt":0}})");
    // One load fails and the next works. Without a loaded remote the sync cannot know what an
    // upload would overwrite, so it stops at LOAD_UNCERTAIN without reaching MERGING.
    StartWithRemote(R"({"schemaVersion":2,"resources":{"CurrentLevel":20},"wallet":{"Coin":7,"savedAt":9}})", R"({"loadFails":1})");
    EXPECT_EQ(CloudTrace(), (V{"LOADING", "LOAD_UNCERTAIN"}));
    EXPECT_EQ(JSONObject(events.payloadsOf("CloudSyncStateChanged").back())["errorCode"]->str(), "NETWORK_ERROR");
    YaravoSdkKelm::MarkCloudDirty("resource_changed");
    standin->Pump();
    EXPECT_TRUE(standin->CloudUploads().empty());
    EXPECT_TRUE(applied.empty());

    standin->AdvanceClock(5000);
    ASSERT_TRUE(RunUntil([&] { return !standin->CloudUploads().empty(); }));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(Json::parse(standin->CloudUploads().at(0))["resources"]["CurrentLevel"], 20);
    // Waited for separately, since the upload can be on record before the IDLE event has reached
    // the game.
    ASSERT_TRUE(RunUntil([&] { return CloudTrace().back() == "IDLE"; }));
}

TEST_F(StandinCloudSyncTest, FailedUploadsAreRetriedUntilOneWorks) {
    GameHolds(R"({"schemaVersion":2,"wallet":{"Coin":3,"savedAt":4}})");
    // Two saves fail: the one during start-up and the first retry. The second retry succeeds,
    // which gives the two ERROR states counted below.
    StartWithRemote(std::nullopt, R"({"failSaves":2})");
    EXPECT_EQ(CloudTrace(), (V{"LOADING", "MERGING", "SAVING", "ERROR"}));
    // Each round passes 5000 ms and waits at most 50 ms of real time, so a failed retry does not
    // cost a full timeout. The result of RunUntil is ignored because the loop condition checks the
    // uploads itself.
    for (int i = 0; i < 4 && standin->CloudUploads().empty(); ++i) {
        standin->AdvanceClock(5000);
        RunUntil([&] { return !standin->CloudUploads().empty(); }, std::chrono::milliseconds(50));
    }
    // Failed saves do not appear among the uploads, so the list holds just the one that worked.
    ASSERT_EQ(standin->CloudUploads(), V{state});
    const V trace = CloudTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ERROR"), 2);
    EXPECT_EQ(trace.back(), "IDLE") << "the game's gate reopens";
}

TEST_F(StandinCloudSyncTest, TheGameMeetsStatesAndRequestsInTheSameOrderPumpedOrThreaded) {
    // What the game's main thread meets, in order: the cloud states and the snapshot requests. The
    // game tells a build of the initial sync from a save's by the state it saw last.
    V seen;
    const SdkEventHandler watch(this, [&](const std::string& e, const std::string& p) {
        if (e == "CloudSyncStateChanged") seen.push_back(JSONObject(p)["state"]->str());
    });
    // Subscribed once for both runs, so the second run also relies on the subscription surviving
    // ResetForColdStart.
    YaravoSdkKelm::OnEvent += watch;
    const std::string remote = R"({"schemaVersion":2,"resources":{"CurrentLevel":9},"wallet":{"Coin":40,"savedAt":8},"savedAt":2})";
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "pumped" : "threaded");
        seen.clear();
        // Installs fresh callbacks in each run. Otherwise the second run would wrap the first
        // one's wrapper and record every call twice.
        GameHolds(R"({"schemaVersion":2,"resources":{"CurrentLevel":1},"wallet":{"Coin":5,"savedAt":1},"savedAt":1})");
        // The current callback is copied into the capture before the assignment replaces it; a
        // reference to provider->build would make the new one call itself without end. The comma
        // records the call first, then returns the copy's result.
        provider->build = [&, build = provider->build] { return seen.push_back("build"), build(); };
        provider->apply = [&, apply = provider->apply](const std::optional<std::string>& m) { seen.push_back("apply"), apply(m); };
        // Written to the folder before Start, because in the threaded run the sync may already be
        // loading by the time Start returns.
        ASSERT_TRUE(Standin::StandinStore(dir.path()).WriteText(Standin::StandinStore::AccountFile("player-1", "cloud.json"), remote));
        Start(manual, R"({"terms":{"autoAccept":true}})");
        ASSERT_TRUE(RunUntil([&] { return SawEnd(); }));
        YaravoSdkKelm::SaveCloudNow("level_completed");
        // The first IDLE ends the initial sync and the second ends the requested save.
        ASSERT_TRUE(RunUntil([&] { return std::count(seen.begin(), seen.end(), "IDLE") == 2; }));
        // In the initial sync both builds come before SAVING: one to merge and one after apply for
        // the upload. In the later save the build comes after SAVING, and that difference is what
        // the game relies on.
        EXPECT_EQ(seen, (V{"LOADING", "build", "MERGING", "apply", "build", "SAVING", "IDLE", "SAVING", "build", "IDLE"}));
        standin->Call("onHostDestroy");
        standin.reset();
        YaravoSdkKelm::ResetForColdStart();
        events.clear();
    }
    YaravoSdkKelm::OnEvent -= watch;
}

}  // namespace
}  // namespace YaravoSDK::testing
