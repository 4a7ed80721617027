/*
 * Tests how hearts refill with time, which rests on two stored decimal texts in milliseconds: the
 * start of the running period and the end of unlimited hearts. The tests set the hearts and the
 * start, move the simulated `now`, and read both back. The producer acts at its first frame, on
 * Refresh and when the wallet's hearts change, so a value it should see must be stored before that
 * event. A refill moves the start by whole periods, which carries the unfinished part over to the
 * next heart.
 */
#include "game/shell/HeartProducer.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/codec/Text.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel::testing {
namespace {

using RT = ResourceType;
constexpr int64_t kMinute = 60'000;
// Written out rather than read from Game_Config, so the expected values hold only while the
// configured duration is 30 minutes.
constexpr int64_t kPeriod = 30 * kMinute;

class HeartProducerTest : public ShellTest {
protected:
    // The wallet and the producer are left to the tests, because the order in which they appear is
    // itself tested.
    HeartProducerTest() { Place<PlayerPrefsHelper>("PlayerPrefsHelper"); }

    ResourceManager& Wallet() { return Place<ResourceManager>("Resource Manager"); }
    // Placed and through its first frame.
    HeartProducer& Producer() {
        auto& producer = Place<HeartProducer>("HeartProducer");
        // The producer refreshes in this frame, so the stored start and the hearts must be in
        // place before the call.
        world->StepFrames(1);
        return producer;
    }
    static std::string StoredStart() { return PlayerPrefsHelper::GetString(Game_Config::HeartProducerCalculateTimeKey); }
    static void StoreStart(int64_t ms) {
        PlayerPrefsHelper::SetString(Game_Config::HeartProducerCalculateTimeKey, std::to_string(ms));
    }
    static std::string StoredInfiniteEnd() {
        return PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey);
    }
};

TEST_F(HeartProducerTest, RefreshAddsWholePeriodsUpToTheMaximum) {
    struct Row {
        const char* name;
        int32_t hearts;
        std::optional<std::string> start;  // nullopt: none stored
        int32_t heartsAfter;
        std::optional<std::string> startAfter;
        bool error;
    };
    const int64_t t = now;
    auto at = [](int64_t ms) { return std::to_string(ms); };
    // 95 minutes hold three whole periods, so 2 hearts become 5 and the start moves 90 minutes,
    // leaving 5 carried. 70 minutes hold two periods while only one heart fits below 5, yet the
    // start moves by both. With 5 or more hearts, or with a start that lies ahead or can't be
    // read, the start stays as it was.
    const std::vector<Row> rows = {
        {"three periods", 2, at(t - 95 * kMinute), 5, at(t - 95 * kMinute + 3 * kPeriod), false},
        {"capped at max", 4, at(t - 70 * kMinute), 5, at(t - 70 * kMinute + 2 * kPeriod), false},
        {"full", 5, at(t - 300 * kMinute), 5, at(t - 300 * kMinute), false},
        {"above max", 7, at(t - 300 * kMinute), 7, at(t - 300 * kMinute), false},
        {"no start yet", 3, std::nullopt, 3, at(t), false},
        {"under one period", 3, at(t - 29 * kMinute), 3, at(t - 29 * kMinute), false},
        {"clock set back", 3, at(t + 10 * kMinute), 3, at(t + 10 * kMinute), false},
        {"unreadable start", 3, std::string("garbage"), 3, std::string("garbage"), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new world and emptied preferences for each row, so no producer, heart count or start
        // carries over from the row before.
        world = std::make_unique<engine::World>();
        PlayerPrefsHelper::DeleteAll();
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        ResourceManager& wallet = Wallet();
        // Set while no producer exists yet, so this change can't restart the period that the row
        // stores next.
        wallet.SetResourceValue(RT::Heart, r.hearts);
        if (r.start) PlayerPrefsHelper::SetString(Game_Config::HeartProducerCalculateTimeKey, *r.start);
        else PlayerPrefsHelper::DeleteKey(Game_Config::HeartProducerCalculateTimeKey);

        LogRecorder log;
        Producer();  // refreshes at its first frame
        EXPECT_EQ(wallet.GetResourceValue(RT::Heart), r.heartsAfter);
        EXPECT_EQ(PlayerPrefsHelper::HasKey(Game_Config::HeartProducerCalculateTimeKey), r.startAfter.has_value());
        if (r.startAfter) {
            EXPECT_EQ(StoredStart(), *r.startAfter);
        }
        EXPECT_EQ(log.Errors("not a decimal integer") > 0, r.error);
    }
}

TEST_F(HeartProducerTest, RefreshCatchesUpLaterWithTheRemainderCarried) {
    ResourceManager& wallet = Wallet();
    wallet.SetResourceValue(RT::Heart, 1);
    // 45 minutes pay for one heart, 1 to 2, and the start moves to 15 minutes ago; the next heart
    // is therefore due 15 minutes from now.
    StoreStart(now - 45 * kMinute);
    HeartProducer& producer = Producer();
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 2);
    EXPECT_EQ(producer.GetNextGenerateTime(), now - 15 * kMinute + kPeriod);

    now += 15 * kMinute;  // the carried 15 minutes complete the next heart
    producer.Refresh();
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 3);
    EXPECT_EQ(StoredStart(), std::to_string(now));
}

TEST_F(HeartProducerTest, SpendingFromFullRestartsThePeriod) {
    ResourceManager& wallet = Wallet();
    HeartProducer& producer = Producer();
    ASSERT_EQ(wallet.GetResourceValue(RT::Heart), 5);
    EXPECT_EQ(producer.GetNextGenerateTime(), 0) << "full";
    int changed = 0;
    auto c = producer.onChanged.Connect([&] { ++changed; });
    // If this start were kept, the spent heart below would find 101 minutes, three whole periods,
    // already counted towards its return.
    StoreStart(now - 100 * kMinute);  // a stale start from long ago

    now += kMinute;
    ASSERT_TRUE(wallet.DecResourceValue(RT::Heart, 1));
    EXPECT_EQ(StoredStart(), std::to_string(now));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(producer.lastHeartValue, 4);
    EXPECT_EQ(producer.GetNextGenerateTime(), now + kPeriod);

    const int64_t start = now;
    now += 5 * kMinute;
    // From 4 to 3 the hearts were already below the maximum, so neither the start nor the signal
    // count may change.
    ASSERT_TRUE(wallet.DecResourceValue(RT::Heart, 1));
    EXPECT_EQ(StoredStart(), std::to_string(start)) << "spending below full keeps the running period";
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(producer.GetNextGenerateTime(), start + kPeriod);
}

// The restart depends on crossing the maximum, not on a step from exactly 5: going from 8 to 3
// jumps over it in one change and signals once.
TEST_F(HeartProducerTest, DropFromAboveTheMaximumRestartsThePeriod) {
    ResourceManager& wallet = Wallet();
    HeartProducer& producer = Producer();
    int changed = 0;
    auto c = producer.onChanged.Connect([&] { ++changed; });
    wallet.SetResourceValue(RT::Heart, 8);  // a reward above the maximum
    StoreStart(now - 100 * kMinute);
    now += kMinute;
    wallet.SetResourceValue(RT::Heart, 3);  // a cloud copy lowers them at once
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(StoredStart(), std::to_string(now));
}

TEST_F(HeartProducerTest, UnlimitedHeartsExtendFromTheLaterOfNowAndTheEnd) {
    ResourceManager& wallet = Wallet();
    HeartProducer& producer = Producer();
    wallet.SetResourceValue(RT::Heart, 1);

    producer.ActiveInfiniteHeart(60 * kMinute);
    // The first call finds no stored end and counts from now; this one counts from the end just
    // stored, so 60 and 60 minutes add up to 120.
    producer.ActiveInfiniteHeart(60 * kMinute);
    EXPECT_EQ(StoredInfiniteEnd(), std::to_string(now + 120 * kMinute));
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 5);

    now += 500 * kMinute;  // long expired
    producer.ActiveInfiniteHeart(60 * kMinute);
    EXPECT_EQ(StoredInfiniteEnd(), std::to_string(now + 60 * kMinute));

    // With an end that can't be read the call gives up before changing anything: the text stays
    // and the hearts aren't filled.
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, "soon");
    wallet.SetResourceValue(RT::Heart, 1);
    LogRecorder log;
    producer.ActiveInfiniteHeart(60 * kMinute);
    EXPECT_EQ(log.Errors("not a decimal integer"), 1);
    EXPECT_EQ(StoredInfiniteEnd(), "soon");
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 1);
}

TEST_F(HeartProducerTest, SecondProducerRemovesItself) {
    ResourceManager& wallet = Wallet();
    HeartProducer& producer = Producer();
    // Taken before the second producer exists, so an equal count afterwards shows that it left no
    // handler behind on the wallet.
    const size_t handlers = wallet.OnResourceValueChanged.handlerCount();

    auto& second = Place<HeartProducer>("HeartProducer");
    // The plain reference dangles once the second producer is gone; the Ref can still be asked.
    engine::Ref<HeartProducer> secondRef(&second);
    world->StepFrames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(HeartProducer::Instance(), &producer);
    EXPECT_EQ(wallet.OnResourceValueChanged.handlerCount(), handlers);
    int changed = 0;
    auto c = producer.onChanged.Connect([&] { ++changed; });
    wallet.DecResourceValue(RT::Heart, 1);
    EXPECT_EQ(changed, 1) << "the registered producer still listens";
}

TEST_F(HeartProducerTest, WaitsForTheWalletAndOutlivesIt) {
    HeartProducer& producer = Producer();  // no wallet yet
    StoreStart(now - 65 * kMinute);
    world->StepFrames(3);
    EXPECT_EQ(producer.lastHeartValue, 0);

    // The wallet takes its hearts from this saved text, so it must be stored before the wallet is
    // placed. The 65 minutes then pay for two hearts, 1 to 3.
    PlayerPrefsHelper::SetString(Game_Config::SaveResourceKey, R"({"Heart": 1})");
    ResourceManager& wallet = Wallet();
    world->StepFrames(1);  // the producer's wait ends in the frame after the wallet came
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 3) << "refreshed once the wallet exists";
    EXPECT_EQ(producer.lastHeartValue, 3);
    EXPECT_EQ(wallet.OnResourceValueChanged.handlerCount(), 1u);

    // Sign-out: both go in the same frame, the wallet first.
    wallet.gameObject().Destroy();
    // The wallet is already on its way out here, so the producer's teardown can't count on a live
    // one.
    producer.gameObject().Destroy();
    world->StepFrames(1);
    EXPECT_EQ(HeartProducer::Instance(), nullptr);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
}

TEST_F(HeartProducerTest, ExtremeStoredTimesSaturateInsteadOfOverflowing) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Row {
        const char* name;
        int64_t start;
        int32_t heartsAfter;
        int64_t next;  // after the refresh
    };
    // The plain sums would leave the range of int64_t: `now` minus the smallest value overflows,
    // and in the last row the start plus one period is kMax + 1, so the next time stops at kMax.
    // In the first row the hearts end up full, which is why its next time is 0.
    const std::vector<Row> rows = {
        {"far past: every heart is due", kMin, 5, 0},
        {"far future: nothing is due", kMax, 3, kMax},
        {"less than a period before the end of time", kMax - kPeriod + 1, 3, kMax},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        world = std::make_unique<engine::World>();
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        ResourceManager& wallet = Wallet();
        wallet.SetResourceValue(RT::Heart, 3);
        StoreStart(r.start);
        HeartProducer& producer = Producer();  // refreshes at its first frame
        EXPECT_EQ(wallet.GetResourceValue(RT::Heart), r.heartsAfter);
        const auto stored = engine::codec::ParseInt64(StoredStart());
        ASSERT_TRUE(stored.has_value());
        if (r.start < now) EXPECT_LE(*stored, now) << "a moved start never passes now";
        EXPECT_EQ(producer.GetNextGenerateTime(), r.next);
    }

    // Unlimited hearts that end at the far future stay there.
    HeartProducer* producer = HeartProducer::Instance();
    ASSERT_NE(producer, nullptr);
    // Only 5 ms of range are left, so adding an hour has to stop at kMax. Without a stored end,
    // further down, `now` plus kMax meets the same limit.
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, std::to_string(kMax - 5));
    producer->ActiveInfiniteHeart(60 * kMinute);
    EXPECT_EQ(StoredInfiniteEnd(), std::to_string(kMax));
    PlayerPrefsHelper::DeleteKey(Game_Config::InfiniteHeartExpireTimeKey);
    producer->ActiveInfiniteHeart(kMax);
    EXPECT_EQ(StoredInfiniteEnd(), std::to_string(kMax));
}

TEST_F(HeartProducerTest, ARefillIsOneWrite) {
    Wallet().SetResourceValue(RT::Heart, 2);
    StoreStart(now - 95 * kMinute);
    // Read after the setup, whose own writes don't count. The hearts and the moved start must
    // share one flush: a stop between two writes could keep the hearts with the old start and pay
    // for the same time twice.
    const int flushes = store->successfulFlushes();
    Producer();  // refreshes at its first frame
    EXPECT_EQ(store->successfulFlushes(), flushes + 1);
    // What a restart finds: the moved start together with the hearts it paid for.
    Restart();
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    // No producer has been placed since the restart, so both values come from the store and not
    // from a new refill.
    EXPECT_EQ(Wallet().GetResourceValue(RT::Heart), 5);
    EXPECT_EQ(StoredStart(), std::to_string(now - 95 * kMinute + 3 * kPeriod));

    // Spending from full restarts the period in the same write as the spent heart.
    Producer();
    const int before = store->successfulFlushes();
    now += kMinute;
    ResourceManager::Instance()->DecResourceValue(RT::Heart, 1);
    EXPECT_EQ(StoredStart(), std::to_string(now));
    EXPECT_EQ(store->successfulFlushes(), before + 1);
}

TEST_F(HeartProducerTest, ANonPositivePeriodAddsNothing) {
    ResourceManager& wallet = Wallet();
    HeartProducer& producer = Producer();
    wallet.SetResourceValue(RT::Heart, 2);
    StoreStart(now - 95 * kMinute);
    // The duration is shared by the whole program, so it is put back right after Refresh, before
    // any check. A period of 0 can't divide the elapsed time; it is reported and the hearts stay
    // at 2.
    const int64_t period = Game_Config::HeartProducerGenerateDuration;
    Game_Config::HeartProducerGenerateDuration = 0;
    LogRecorder log;
    producer.Refresh();
    Game_Config::HeartProducerGenerateDuration = period;
    EXPECT_EQ(log.Errors("not positive"), 1);
    EXPECT_EQ(wallet.GetResourceValue(RT::Heart), 2);
}

}  // namespace
}  // namespace Quorvel::testing
