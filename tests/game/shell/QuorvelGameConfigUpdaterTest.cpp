/*
 * Checks how text entries on a component feed the static fields of Game_Config. The first two
 * tests step one frame before they expect writes, because the entries do not reach the fields
 * until then. From that point SetValue stores the text and, when it parses, writes the number
 * through to the matching field. Those fields are shared by the whole process, so the tests put
 * back what they change. The last test steps no frame: it reads comma-separated prize text
 * straight from the entries by index.
 */
#include "game/shell/QuorvelGameConfigUpdater.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {
namespace {

class QuorvelGameConfigUpdaterTest : public ::testing::Test {
protected:
    // The entries write to statics that outlive the world, and the first test leaves 123 in both
    // of these. Without the restore, a later test in the same process would not find the 200 and
    // 1800000 it expects.
    ~QuorvelGameConfigUpdaterTest() override {
        Game_Config::Initial_Coin = initialCoin_;
        Game_Config::HeartProducerGenerateDuration = period_;
    }
    QuorvelGameConfigUpdater& PlaceUpdater() {
        return world.CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();
    }

    engine::World world;

private:
    // Read while the fixture is constructed, so before a test body can change the statics.
    const int32_t initialCoin_ = Game_Config::Initial_Coin;
    const int64_t period_ = Game_Config::HeartProducerGenerateDuration;
};

TEST_F(QuorvelGameConfigUpdaterTest, AcceptedNumbersReachTheConfigurationFromTheFirstFrame) {
    auto& updater = PlaceUpdater();
    EXPECT_EQ(updater.Initial_Coin.Value, "200") << "created holding the field's value";
    EXPECT_EQ(updater.HeartProducerGenerateDuration.Value, "1800000");
    EXPECT_EQ(QuorvelGameConfigUpdater::Instance(), nullptr);
    updater.Initial_Coin.SetValue("300");
    EXPECT_EQ(Game_Config::Initial_Coin, 200) << "not listening before its first frame";

    world.StepFrames(1);
    EXPECT_EQ(QuorvelGameConfigUpdater::Instance(), &updater);
    EXPECT_EQ(updater.configs.size(), 74u);
    EXPECT_EQ(updater.configs.at("Initial_Coin"), &updater.Initial_Coin);
    EXPECT_EQ(updater.configs.at("MembershipPassPrize_20"), &updater.MembershipPassPrize_20);

    updater.Initial_Coin.SetValue("123");
    updater.HeartProducerGenerateDuration.SetValue("123");
    EXPECT_EQ(Game_Config::Initial_Coin, 123);
    EXPECT_EQ(Game_Config::HeartProducerGenerateDuration, 123);

    updater.Initial_Coin.SetValue("abc");
    // This is 2^63, while the largest int64 is 9223372036854775807. The field keeping 123 shows
    // that an overflowing number is refused, neither wrapped nor clamped.
    updater.HeartProducerGenerateDuration.SetValue("9223372036854775808");  // one past int64
    EXPECT_EQ(updater.Initial_Coin.Value, "abc");
    EXPECT_EQ(Game_Config::Initial_Coin, 123) << "a text that does not parse is only stored";
    EXPECT_EQ(Game_Config::HeartProducerGenerateDuration, 123);
}

TEST_F(QuorvelGameConfigUpdaterTest, EveryNumericEntryWritesItsOwnField) {
    auto& u = PlaceUpdater();
    world.StepFrames(1);
    struct Row {
        RemoteConfig_Int* entry;
        int32_t* field;
    };
    using C = Game_Config;
    // Every int entry (HeartProducerGenerateDuration, the long one, is checked above).
    const std::vector<Row> rows = {
        {&u.Initial_Coin, &C::Initial_Coin},
        {&u.Initial_Heart, &C::Initial_Heart},
        {&u.HeartMaxCount, &C::HeartMaxCount},
        {&u.StarChest_StarCount, &C::StarChest_StarCount},
        {&u.LevelChest_LevelCount, &C::LevelChest_LevelCount},
        {&u.CrownActiveLevel, &C::CrownActiveLevel},
        {&u.ChallengeActiveAfterLevel, &C::ChallengeActiveAfterLevel},
        {&u.ChallengeActivePerLevelCount, &C::ChallengeActivePerLevelCount},
        {&u.MisslePerChallenge, &C::MisslePerChallenge},
        {&u.BombPerChallenge, &C::BombPerChallenge},
        {&u.DiscoBallPerChallenge, &C::DiscoBallPerChallenge},
        {&u.ThreeStarPerChallenge, &C::ThreeStarPerChallenge},
        {&u.VictoryPerChallenge, &C::VictoryPerChallenge},
        {&u.HammerActiveLevel, &C::HammerActiveLevel},
        {&u.BoxingGloveActiveLevel, &C::BoxingGloveActiveLevel},
        {&u.AnvilActiveLevel, &C::AnvilActiveLevel},
        {&u.DiceActiveLevel, &C::DiceActiveLevel},
        {&u.Help_Missle_Cost, &C::Help_Missle_Cost},
        {&u.Help_Bomb_Cost, &C::Help_Bomb_Cost},
        {&u.Help_DiscoBall_Cost, &C::Help_DiscoBall_Cost},
        {&u.Help_Hammer_Cost, &C::Help_Hammer_Cost},
        {&u.Help_BoxingGlove_Cost, &C::Help_BoxingGlove_Cost},
        {&u.Help_Anvil_Cost, &C::Help_Anvil_Cost},
        {&u.Help_Dice_Cost, &C::Help_Dice_Cost},
        {&u.Refill_Hear_Cost, &C::Refill_Hear_Cost},
        {&u.Chest_Coin_Start_Count, &C::Chest_Coin_Start_Count},
        {&u.Chest_Coin_Min_Pack_Count, &C::Chest_Coin_Min_Pack_Count},
        {&u.Chest_Coin_Max_Pack_Count, &C::Chest_Coin_Max_Pack_Count},
        {&u.MissleChallengePrize, &C::MissleChallengePrize},
        {&u.BombChallengePrize, &C::BombChallengePrize},
        {&u.DiscoBallChallengePrize, &C::DiscoBallChallengePrize},
        {&u.ThreeStarChallengePrize, &C::ThreeStarChallengePrize},
        {&u.VictoryChallengePrize, &C::VictoryChallengePrize},
    };
    // The fixture restores only two fields, so the last loop puts the rest back from this copy,
    // which must be taken before the first SetValue.
    std::vector<int32_t> defaults;
    for (const Row& r : rows) defaults.push_back(*r.field);

    // A distinct number per entry, so an entry bound to another's field shows in both.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].entry->SetValue(std::to_string(1000 + i));
    // Checked only after every entry has written. If entry 1 were bound to the field of row 0, row
    // 0 would read 1001 instead of 1000 and row 1 would still hold its default. EXPECT does not
    // leave the loop, so a mismatch still lets the field be restored.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(*rows[i].field, static_cast<int32_t>(1000 + i)) << rows[i].entry->Name << " (row " << i << ")";
        *rows[i].field = defaults[i];
    }
}

TEST_F(QuorvelGameConfigUpdaterTest, MembershipPrizeParsing) {
    auto& updater = PlaceUpdater();
    struct Row {
        const char* text;
        int32_t index;
        // Expected (type, amount) per track, nullopt when the outputs stay as they were.
        std::optional<std::pair<int32_t, int32_t>> free, golden, special;
    };
    using P = std::pair<int32_t, int32_t>;
    // Four comma parts refuse the whole text. With three parts a bad one costs only its own track:
    // 70, 70:x and 70:1:2 leave golden alone while free and special are still read. Valid indexes
    // run from 0 to 19.
    const std::vector<Row> rows = {
        {"1:100,70:1,73:2", 0, P{1, 100}, P{70, 1}, P{73, 2}},
        {"1:100,70:1,73:2", 19, P{1, 100}, P{70, 1}, P{73, 2}},
        {"1:100,70:1,73:2,5:1", 0, {}, {}, {}},
        {"1:100,70,73:2", 0, P{1, 100}, {}, P{73, 2}},
        {"1:100,70:x,73:2", 0, P{1, 100}, {}, P{73, 2}},
        {"1:100,70:1:2,73:2", 0, P{1, 100}, {}, P{73, 2}},
        {"1:100,70:1,73:2", -1, {}, {}, {}},
        {"1:100,70:1,73:2", 20, {}, {}, {}},
        {"", 0, {}, {}, {}},
    };
    const auto prizes = updater.GetMembershipPrizes();
    ASSERT_EQ(prizes.size(), 20u);
    EXPECT_EQ(prizes.front(), &updater.MembershipPassPrize_1);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " @" + std::to_string(r.index));
        // Blanking the others means a lookup in the wrong slot finds nothing to parse. For -1 and
        // 20 every slot gets good text instead, so an index clamped or wrapped into range would
        // show up as a written prize.
        for (auto* prize : prizes) prize->SetValue("");
        if (r.index >= 0 && r.index < 20) prizes[r.index]->SetValue(r.text);
        else for (auto* prize : prizes) prize->SetValue(r.text);

        // No row expects -9, so an output that was left alone cannot be mistaken for one set to 0
        // or to a parsed number.
        const P untouched{-9, -9};
        P free = untouched, golden = untouched, special = untouched;
        updater.GetMembershipPrize_Free(r.index, free.first, free.second);
        updater.GetMembershipPrize_Golden(r.index, golden.first, golden.second);
        updater.GetMembershipPrize_Special(r.index, special.first, special.second);
        EXPECT_EQ(free, r.free.value_or(untouched));
        EXPECT_EQ(golden, r.golden.value_or(untouched));
        EXPECT_EQ(special, r.special.value_or(untouched));
    }
}

}  // namespace
}  // namespace Quorvel
