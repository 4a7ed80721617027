/*
 * Runs ChallengeProducer through simulated process starts and checks its live list against the
 * JSON kept in the preferences. A typical case seeds the store, calls Wake for a given wallet
 * level, and reads ActiveChallenges straight away, because the producer loads, sweeps and perhaps
 * adds a challenge while it is being placed. The order of placing matters: the preferences helper
 * first, then the wallet with its level, then the producer that reads both. Later cases move the
 * shared clock `now`, report match events and collect prizes, then look at the wallet and the
 * store again.
 */
#include "game/home/ChallengeProducer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "engine/codec/Json.h"
#include "game/match/MatchHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel::testing {
namespace {

using RT = ResourceType;
using CT = ChallengeProducer::ChallengeType;
// Record times and the test clock are in milliseconds, so a start 8 hours ahead is now +
// 28'800'000.
constexpr int64_t kHour = 3'600'000;

// A record as the store holds it.
std::string Record(int type, int64_t start, int64_t end, int required, int value, int prize = 100) {
    // SeenAfterEnd is fixed at false and PrizeType at 1, which is read back as RT::Coin; the
    // collecting test relies on that when it looks for coins.
    return "{\"Name\":\"\",\"Type\":" + std::to_string(type) + ",\"StartTime\":" + std::to_string(start) +
           ",\"EndTime\":" + std::to_string(end) + ",\"RequiredValue\":" + std::to_string(required) +
           ",\"Value\":" + std::to_string(value) + ",\"SeenAfterEnd\":false,\"PrizeType\":1,\"PrizeValue\":" +
           std::to_string(prize) + "}";
}

// The helper is placed in the constructor because the test bodies seed the store before they place
// anything else.
class ChallengeProducerTest : public ShellTest {
protected:
    ChallengeProducerTest() { Place<PlayerPrefsHelper>("PlayerPrefsHelper"); }
    // The hooks are static and outlive a test, so they are emptied here. A callback left behind
    // could otherwise be called by a later test after its producer is gone.
    ~ChallengeProducerTest() override {
        MatchHooks::MissleCreated = nullptr;
        MatchHooks::BombCreated = nullptr;
        MatchHooks::DiscoBallCreated = nullptr;
        MatchHooks::StarCollected = nullptr;
    }

    // The level has to be set before a producer is placed, since the wake reads it at once; a
    // level set afterwards would not take part in that wake.
    ResourceManager& Wallet(int level) {
        auto& wallet = Place<ResourceManager>("Resource Manager");
        wallet.SetResourceValue(RT::CurrentLevel, level);
        return wallet;
    }
    // Placing is the wake itself. When this returns, the list is already loaded and swept, and a
    // new challenge, if one was due, is in it.
    ChallengeProducer& Producer() { return Place<ChallengeProducer>("ChallengeProducer"); }
    // A fresh process over what was flushed, with the wallet at `level`, then the producer's wake.
    ChallengeProducer& Wake(int level) {
        // The restart replaces the world, so references to an earlier producer or wallet must not
        // be used after this call.
        Restart();
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        Wallet(level);
        return Producer();
    }
    // Puts a comma before each record but the first, so an empty vector gives "[]". The records
    // are not checked, which lets a test store a malformed one.
    static void StoreList(const std::vector<std::string>& records) {
        std::string text = "[";
        for (size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
        PlayerPrefsHelper::SetString(Game_Config::ActiveChallengesKey, text + "]");
    }
    // Use it only where the stored text is expected to parse, since value() is taken without a
    // check.
    static engine::codec::Json StoredList() {
        return engine::codec::ParseJson(PlayerPrefsHelper::GetString(Game_Config::ActiveChallengesKey)).value();
    }
    // An absent key gives nullopt rather than 0, so a row can demand that a level was not written
    // at all.
    static std::optional<int> Stored(const std::string& key) {
        if (!PlayerPrefsHelper::HasKey(key)) return std::nullopt;
        return PlayerPrefsHelper::GetInt(key);
    }
};

TEST_F(ChallengeProducerTest, CreatesAtMostOneChallengePerWakeByLevelAndFamily) {
    struct Row {
        const char* name;
        int level;
        std::optional<int> lastChecked, lastActive;
        std::vector<int> holds;  // types already listed (running)
        int created;             // 0: none; 1: any of the first family; else the type
        std::optional<int> lastCheckedAfter, lastActiveAfter;
    };
    // A new challenge needs 10 levels since the last one made: 24 - 15 = 9 gives none, 25 - 15 =
    // 10 gives one. The kind depends on what is held: no first-family type (1 to 3) gives one of
    // those, a held one leads to 4, a held one together with 4 leads to 5, and all three kinds
    // held give nothing. The checked level moves on every row, while the active level moves only
    // when a challenge is made, so the last row keeps 25.
    const std::vector<Row> rows = {
        {"level 9, nothing stored", 9, {}, {}, {}, 0, 9, {}},
        {"level 15, nothing stored", 15, {}, {}, {}, 1, 15, 15},
        {"level 15 again", 15, 15, 15, {1}, 0, 15, 15},
        {"level 24, too soon", 24, 15, 15, {1}, 0, 24, 15},
        {"level 25 with a rocket challenge", 25, 24, 15, {1}, 4, 25, 25},
        {"level 25 with none", 25, 24, 15, {}, 1, 25, 25},
        {"level 40 with rocket and three-star", 40, 39, 25, {2, 4}, 5, 40, 40},
        {"level 40 with all three", 40, 39, 25, {3, 4, 5}, 0, 40, 25},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one store, so a key left by the row before would change the outcome of
        // this one.
        PlayerPrefsHelper::DeleteAll();
        if (r.lastChecked) PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, *r.lastChecked);
        if (r.lastActive) PlayerPrefsHelper::SetInt(Game_Config::LastActiveLevelForChallengeKey, *r.lastActive);
        std::vector<std::string> held;
        // Held challenges began an hour ago and end in an hour. Being still open, they survive the
        // sweep at wake even with a value of 0.
        for (int t : r.holds) held.push_back(Record(t, now - kHour, now + kHour, 75, 0));
        if (!held.empty()) StoreList(held);

        ChallengeProducer& producer = Wake(r.level);
        const auto& list = producer.ActiveChallenges;
        // A new challenge is appended behind the held ones, which is why the checks below look at
        // back().
        ASSERT_EQ(list.size(), r.holds.size() + (r.created ? 1 : 0));
        if (r.created) {
            const auto& c = *list.back();
            const int t = static_cast<int>(c.Type);
            // The type within the first family is drawn, so the row can only demand the range 1 to
            // 3.
            if (r.created == 1) EXPECT_TRUE(t >= 1 && t <= 3) << t;
            else EXPECT_EQ(t, r.created);
            // The challenge opens 8 hours after the wake and stays open for 12, which puts its end
            // at 20 hours.
            EXPECT_EQ(c.StartTime, now + 8 * kHour);
            EXPECT_EQ(c.EndTime, now + 20 * kHour);
            EXPECT_EQ(c.PrizeType, RT::Coin);
            EXPECT_EQ(c.Value, 0);
        }
        EXPECT_EQ(Stored(Game_Config::LastCheckedLevelForChallengeKey), r.lastCheckedAfter);
        EXPECT_EQ(Stored(Game_Config::LastActiveLevelForChallengeKey), r.lastActiveAfter);
        // What is listed is what a restart reads.
        EXPECT_EQ(StoredList().size(), list.size());
        // Ends this row's producer and wallet before the next row clears and seeds the store, so
        // nothing alive still works on it.
        world.reset();
    }
}

TEST_F(ChallengeProducerTest, TargetsAndPrizesFollowTheType) {
    struct Row {
        CT type;
        int required, prize;
    };
    // The held rocket challenge makes level 20 produce the three-star type. That one is stored and
    // remains listed, so level 30, exactly 10 levels later, moves on to the victory type.
    const std::vector<Row> rows = {{CT::ThreeStarChallenge, 5, 200}, {CT::VictoryChallenge, 10, 200}};
    // A three-star and then a victory challenge, each on its own wake 10 levels apart.
    StoreList({Record(1, now - kHour, now + kHour, 75, 0)});
    int level = 20;
    for (const Row& r : rows) {
        ChallengeProducer& producer = Wake(level);
        ASSERT_FALSE(producer.ActiveChallenges.empty());
        const auto& c = *producer.ActiveChallenges.back();
        EXPECT_EQ(c.Type, r.type);
        EXPECT_EQ(c.RequiredValue, r.required);
        EXPECT_EQ(c.PrizeValue, r.prize);
        level += 10;
    }
    // The first family's targets: whichever type is drawn.
    for (int attempt = 0; attempt < 12; ++attempt) {
        // The store is cleared on both sides of the restart. The second DeleteAll removes whatever
        // the restart read back, so the list holds just the new challenge and at(0) is the drawn
        // one.
        PlayerPrefsHelper::DeleteAll();
        Restart();
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        PlayerPrefsHelper::DeleteAll();
        Wallet(15);
        const auto& c = *Producer().ActiveChallenges.at(0);
        // Disco balls have the lower target of 10; the other two types of the family both ask for
        // 75. The prize is 100 for all three.
        const int expected = c.Type == CT::DiscoBallChallenge ? 10 : 75;
        EXPECT_EQ(c.RequiredValue, expected);
        EXPECT_EQ(c.PrizeValue, 100);
    }
}

TEST_F(ChallengeProducerTest, AtLevelOneNothingIsReadOrWritten) {
    StoreList({Record(1, now - kHour, now + kHour, 75, 10)});
    // Flushed so that the restart inside Wake finds the record; an empty store would make the
    // empty list below prove nothing.
    PlayerPrefsHelper::Save();
    const std::string before = PlayerPrefsHelper::GetString(Game_Config::ActiveChallengesKey);
    ChallengeProducer& producer = Wake(1);
    EXPECT_TRUE(producer.ActiveChallenges.empty());
    // Compared as text, so even writing the same records back in another layout would fail.
    EXPECT_EQ(PlayerPrefsHelper::GetString(Game_Config::ActiveChallengesKey), before);
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(Game_Config::LastCheckedLevelForChallengeKey));
}

TEST_F(ChallengeProducerTest, WithoutAWalletTheWakeChangesNothing) {
    // This record ended incomplete, the kind a normal wake drops. Finding it still stored shows
    // that the sweep did not run.
    StoreList({Record(1, now - 30 * kHour, now - 10 * kHour, 75, 10)});
    // Placed directly instead of through Wake, which would add a wallet.
    ChallengeProducer& producer = Producer();
    EXPECT_TRUE(producer.ActiveChallenges.empty());
    EXPECT_EQ(StoredList().size(), 1u);
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(Game_Config::LastCheckedLevelForChallengeKey));
}

TEST_F(ChallengeProducerTest, WakeDropsOnlyChallengesThatEndedIncomplete) {
    // With the checked level equal to the wake's level no new challenge is made, so the counts
    // below come from the sweep alone. Several later tests use the same setting.
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, 30);
    StoreList({Record(1, now - 30 * kHour, now - 10 * kHour, 75, 10),   // ended incomplete
               Record(4, now - 30 * kHour, now - 10 * kHour, 5, 5),     // ended complete
               Record(5, now + 2 * kHour, now + 14 * kHour, 10, 0),     // not yet started
               "{\"Type\":2}"});                                        // not a record
    ChallengeProducer& producer = Wake(30);
    ASSERT_EQ(producer.ActiveChallenges.size(), 2u);
    EXPECT_EQ(producer.ActiveChallenges[0]->Type, CT::ThreeStarChallenge);
    EXPECT_EQ(producer.ActiveChallenges[1]->Type, CT::VictoryChallenge);
    // The sweep is written back too: the ended incomplete record and the malformed one are gone
    // from the store as well as from the live list.
    EXPECT_EQ(StoredList().size(), 2u);
}

TEST_F(ChallengeProducerTest, UnreadableListReadsAsEmptyWithAnError) {
    PlayerPrefsHelper::SetString(Game_Config::ActiveChallengesKey, "{not json");
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, 30);
    // Must exist before Wake, because the error is logged while the producer loads the list.
    LogRecorder log;
    ChallengeProducer& producer = Wake(30);
    EXPECT_TRUE(producer.ActiveChallenges.empty());
    EXPECT_EQ(log.Errors("not a JSON array"), 1);
}

TEST_F(ChallengeProducerTest, MatchReportsCountIntoTheFirstStartedChallengeOfTheType) {
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, 30);
    // The order fixes the indices used below. The disco record is dropped at wake, so the
    // three-star challenge moves from 4 to 3 and the victory challenge from 5 to 4.
    StoreList({Record(2, now + kHour, now + 13 * kHour, 75, 0),          // bomb, not started
               Record(1, now - kHour, now + kHour, 75, 60),              // rocket, started
               Record(1, now - 2 * kHour, now + kHour, 75, 0),           // a second rocket
               Record(3, now - 25 * kHour, now - 5 * kHour, 10, 9),      // disco, ended: dropped at wake
               Record(4, now - kHour, now + kHour, 5, 1),
               Record(5, now - kHour, now + kHour, 10, 3)});
    ChallengeProducer& producer = Wake(30);
    ASSERT_EQ(producer.ActiveChallenges.size(), 5u);
    int events = 0;
    // Counts one event per report that reaches a started challenge, whether or not its value
    // moves.
    producer.OnChallengsChanges.Connect(&producer, [&] { ++events; });
    auto value = [&](size_t i) { return producer.ActiveChallenges[i]->Value; };

    // 60 + 30 would be 90, so the value stops at 75, and the surplus 15 does not spill into the
    // second rocket challenge.
    MatchHooks::MissleCreated(30);  // through the match's hook
    EXPECT_EQ(value(1), 75);        // capped at the target
    EXPECT_EQ(value(2), 0);
    EXPECT_TRUE(producer.ActiveChallenges[1]->IsComplete());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(StoredList()[1]["Value"], 75);

    MatchHooks::BombCreated(10);  // not started: nothing, no event
    EXPECT_EQ(value(0), 0);
    EXPECT_EQ(events, 1);

    MatchHooks::MissleCreated(0);  // a count of 0 still raises and stores
    EXPECT_EQ(events, 2);

    // One win feeds two challenges. Three stars take the three-star value from 1 to 2 and the
    // victory value from 3 to 4; the win with two stars below moves only the victory value, to 5.
    MatchHooks::StarCollected(3);
    EXPECT_EQ(value(3), 2);
    EXPECT_EQ(value(4), 4);
    MatchHooks::StarCollected(2);
    EXPECT_EQ(value(3), 2);
    EXPECT_EQ(value(4), 5);
    EXPECT_EQ(StoredList()[4]["Value"], 5);
}

TEST_F(ChallengeProducerTest, AnEndedChallengeStillListedKeepsCounting) {
    StoreList({Record(1, now - kHour, now + kHour, 75, 10)});
    // No checked level is stored here, so this wake may also append a challenge. The stored rocket
    // record stays at index 0 either way.
    ChallengeProducer& producer = Wake(30);
    now += 2 * kHour;  // past its end, the record stays until the next wake
    producer.MissleCreated(5);
    EXPECT_EQ(producer.ActiveChallenges.at(0)->Value, 15);
}

TEST_F(ChallengeProducerTest, CollectingPaysOnceAndOnlyForTheListedRecord) {
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, 30);
    StoreList({Record(1, now - kHour, now + kHour, 75, 75, 100)});
    ChallengeProducer& producer = Wake(30);
    ResourceManager& wallet = *ResourceManager::Instance();
    wallet.SetResourceValue(RT::Coin, 40);
    ASSERT_EQ(producer.ActiveChallenges.size(), 1u);
    // The shared pointer keeps the record alive after the list lets go of it, so the second
    // collection below still passes a valid object.
    const ChallengeProducer::Challenge record = producer.ActiveChallenges[0];
    // An equal copy is not the listed record.
    producer.GetChallengeReward(std::make_shared<ChallengeProducer::ChallengeInfo>(*record));
    // The copy has equal fields but another address. Matching is by identity, so the coins stay at
    // 40.
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 40);

    producer.GetChallengeReward(record);
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 140);
    EXPECT_TRUE(producer.ActiveChallenges.empty());
    producer.GetChallengeReward(record);  // already collected
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), 140);

    // The prize and the removal were flushed together.
    Restart();
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    EXPECT_EQ(StoredList().size(), 0u);
    ResourceManager& reread = Place<ResourceManager>("Resource Manager");
    EXPECT_EQ(reread.GetResourceValue(RT::Coin), 140);
}

TEST_F(ChallengeProducerTest, AfterARestartAnEndedCompleteChallengeCanStillBeCollected) {
    // Held by pointer because the second Wake builds a new producer, and this variable must then
    // follow it.
    ChallengeProducer* producer = &Wake(15);
    ASSERT_EQ(producer->ActiveChallenges.size(), 1u);
    auto made = producer->ActiveChallenges[0];
    // The challenge opens 8 hours after it was made, so at 9 hours reports count. The further 12
    // hours below reach hour 21, one past its end at hour 20.
    now += 9 * kHour;
    // Whichever piece the drawn type counts.
    producer->MissleCreated(made->RequiredValue);
    producer->BombCreated(made->RequiredValue);
    producer->DiscoBallCreated(made->RequiredValue);
    ASSERT_TRUE(made->IsComplete());
    now += 12 * kHour;  // ended, complete
    // Level 16 is one level after the last challenge, too soon for another, so the single entry is
    // the completed one carried over.
    producer = &Wake(16);
    ASSERT_EQ(producer->ActiveChallenges.size(), 1u);
    ResourceManager& wallet = *ResourceManager::Instance();
    const int coins = wallet.GetResourceValue(RT::Coin);
    producer->GetChallengeReward(producer->ActiveChallenges[0]);
    EXPECT_EQ(wallet.GetResourceValue(RT::Coin), coins + 100);
}

TEST_F(ChallengeProducerTest, ASecondProducerRemovesItselfAndChangesNothing) {
    Wallet(15);
    ChallengeProducer& first = Producer();
    ASSERT_EQ(first.ActiveChallenges.size(), 1u);
    const std::string stored = PlayerPrefsHelper::GetString(Game_Config::ActiveChallengesKey);
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, 1);  // would allow another
    Producer();
    // Gives the duplicate a frame to go away before the instance and the store are compared.
    world->StepFrames(1);
    EXPECT_EQ(ChallengeProducer::Instance(), &first);
    EXPECT_EQ(PlayerPrefsHelper::GetString(Game_Config::ActiveChallengesKey), stored);
}

}  // namespace
}  // namespace Quorvel::testing
