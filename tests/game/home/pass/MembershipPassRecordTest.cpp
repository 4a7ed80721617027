// The weekly pass record: the season clock in summer-time zones, keeping or rebuilding the
// stored record, progress, activation of the paid tracks, the count of prizes waiting and the
// home badge, the claim flags, and a cloud restore that runs before the home exists.
#include <gtest/gtest.h>

#include "PassTestSupport.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/match/MatchHooks.h"
#include "game/match/dialogs/PassDiscount.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/MembershipPassHooks.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "tests/support/LogRecorder.h"

namespace Quorvel {
namespace {

using testing::PassTest;
using testing::ScopedTimeZone;
using testing::Track;
using W = MembershipPassWindow;

// ---- season clock ----

TEST_F(PassTest, TheSeasonEndsAtFixedWeeklyInstantsFromTheLocalAnchor) {
    // One clock reading in one time zone, with the season end expected for it, all in UTC
    // milliseconds.
    struct Row {
        const char* zone;
        int64_t nowMs;
        int64_t expectedEnd;
        const char* what;
    };
    // The anchor is local midnight at the start of 2020-07-04, and seasons end whole weeks of
    // 604'800'000 ms after it. The steps are fixed in elapsed time, so an anchor taken in summer
    // time shows as 23:00 on Friday in winter. For Berlin, 1'593'813'600'000 plus 28 weeks is
    // 1'610'748'000'000, the winter row, and plus 54 weeks is the summer row.
    const Row rows[] = {
        {"UTC", 1'594'382'400'000, 1'594'425'600'000, "2020-07-10 12:00 -> 2020-07-11 00:00"},
        {"UTC", 1'594'425'600'000, 1'594'425'600'000, "exactly on the boundary: that boundary"},
        {"UTC", 1'594'425'600'001, 1'595'030'400'000, "a millisecond after: the next week"},
        {"Europe/Berlin", 1'610'535'600'000, 1'610'748'000'000, "winter: Friday 23:00 local"},
        {"Europe/Berlin", 1'626'256'800'000, 1'626'472'800'000, "summer: Saturday 00:00 local"},
        {"America/New_York", 1'610'557'200'000, 1'610'769'600'000, "winter: Friday 23:00 local"},
        {"America/New_York", 1'626'278'400'000, 1'626'494'400'000, "summer: Saturday 00:00 local"},
        {"Asia/Tokyo", 1'593'572'400'000, 1'593'788'400'000, "before the anchor: the anchor itself"},
    };
    for (const Row& row : rows) {
        // The zone lasts for one pass of the loop, and the anchor has to be worked out again for
        // each of them.
        ScopedTimeZone zone(row.zone);
        now = row.nowMs;
        EXPECT_EQ(W::GetCurrentSeasonResetTime(), row.expectedEnd) << row.zone << ": " << row.what;
    }
    ScopedTimeZone berlin("Europe/Berlin");
    // Time 0 lies decades before the anchor, so the result is the anchor itself: 22:00 UTC on
    // 2020-07-03, midnight in Berlin.
    EXPECT_EQ(W::SeasonResetTimeAt(0), 1'593'813'600'000) << "the Berlin anchor";
}

// ---- one record per season ----

TEST_F(PassTest, TheStoredRecordIsKeptOnlyWithinItsOwnSeason) {
    PlaceHome(70);
    MembershipInfo old = SeasonRecord(12);
    // Id and reset time are the same instant, the end of the season. One week earlier makes this
    // the previous season's record.
    old.Id = old.ResetTime = kSeasonEnd - kWeek;
    old.GoldenActiveUntil = now + 20 * kDay;
    old.SpecialActiveUntil = 777;
    (*old.Levels)[0].Free.Collected = true;
    (*old.Levels)[1].Golden.Collected = true;

    // `goldenCarried` is the paid time a rebuilt record must hold: 0 where nothing readable was
    // stored, the old end where the previous season's record could be read.
    struct Row {
        const char* what;
        std::optional<std::string> stored;
        bool kept;
        int64_t goldenCarried;
    };
    MembershipInfo current = SeasonRecord(40);
    (*current.Levels)[0].Free.Collected = true;
    const Row rows[] = {
        {"absent", std::nullopt, false, 0},
        {"unreadable", std::string("{\"Id\": 15944"), false, 0},
        {"not an object", std::string("[1,2]"), false, 0},
        {"previous season", old.ToJsonText(), false, old.GoldenActiveUntil},
        {"current season", current.ToJsonText(), true, 0},
    };
    for (const Row& row : rows) {
        // Cleared for each row, because a rebuild writes a record that the next row, above all the
        // absent one, would otherwise find.
        PlayerPrefsHelper::DeleteKey(Game_Config::MembershipPassKey);
        if (row.stored) PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, *row.stored);
        // Compared as text later, so that even a rewrite with changed values counts as a write.
        const std::string before = StoredText();
        const MembershipInfo r = W::GetMembershipPass(false);
        EXPECT_EQ(r.Id, kSeasonEnd) << row.what;
        EXPECT_EQ(r.ResetTime, kSeasonEnd) << row.what;
        ASSERT_EQ(r.Levels->size(), 20u) << row.what;
        if (row.kept) {
            // The home is at level 70, so a start of 40 shows that the stored record was used and
            // not a new one.
            EXPECT_EQ(r.StartedGoal, 40) << row.what;
            EXPECT_TRUE((*r.Levels)[0].Free.Collected) << row.what;
            EXPECT_EQ(StoredText(), before) << row.what << ": a kept record is not written";
        } else {
            EXPECT_EQ(r.StartedGoal, 70) << row.what << ": the season starts at the current level";
            EXPECT_FALSE((*r.Levels)[0].Free.Collected) << row.what;
            EXPECT_FALSE((*r.Levels)[1].Golden.Collected) << row.what;
            EXPECT_EQ(r.GoldenActiveUntil, row.goldenCarried) << row.what << ": paid time outlives the season";
            ASSERT_TRUE(StoredRecord()) << row.what << ": a rebuilt record is written";
            EXPECT_EQ(StoredRecord()->Id, kSeasonEnd) << row.what;
            EXPECT_EQ(StoredRecord()->StartedGoal, 70) << row.what;
        }
    }
}

TEST_F(PassTest, OnTheBoundaryTheRecordOfThatSeasonIsRebuilt) {
    PlaceHome(30);
    StoreRecord(SeasonRecord(10));
    // The end of a season belongs to it, so the clock still names kSeasonEnd and the Id alone
    // cannot tell a kept record from a rebuilt one. The start can: kept, it would be 10, with 30 -
    // 10 = 20 levels won and pass level 2.
    now = kSeasonEnd;  // E - N = 0
    const MembershipInfo r = W::GetMembershipPass(false);
    EXPECT_EQ(r.Id, kSeasonEnd);
    EXPECT_EQ(r.StartedGoal, 30) << "rebuilt: progress starts again";
    EXPECT_EQ(r.CurrentLevel, 0);
}

TEST_F(PassTest, EmptyRowsOfTheRunningSeasonAreRefilledFromTheTemplate) {
    PlaceHome(50);
    engine::testing::LogRecorder log;
    MembershipInfo bare = SeasonRecord(34);
    // The Id still matches the running season, so this takes the refill path: rows come from the
    // template, while the start of 34 and the golden time must survive. A full rebuild would start
    // at 50.
    bare.Levels->clear();
    bare.GoldenActiveUntil = now + kDay;
    StoreRecord(bare);
    const MembershipInfo r = W::GetMembershipPass(false);
    EXPECT_EQ(r.Levels->size(), 20u);
    EXPECT_EQ(r.StartedGoal, 34) << "the season's own start stays";
    EXPECT_EQ(StoredRecord()->Levels->size(), 20u) << "written";
    EXPECT_EQ(StoredRecord()->GoldenActiveUntil, now + kDay);
    EXPECT_EQ(log.Warnings("[MembershipPass] 检测到空奖励表，已从本地模板恢复奖励数据"), 1);
}

TEST_F(PassTest, ADamagedFieldCostsOnlyItselfNotThePaidTime) {
    PlaceHome(10);
    MembershipInfo old = SeasonRecord(3);
    old.Id = kSeasonEnd - kWeek;
    old.GoldenActiveUntil = now + 5 * kDay;
    auto json = old.ToJson();
    // Still valid JSON, but text where a number belongs. Parsing must fall back for this field
    // alone: if the whole record were dropped, there would be no golden time to carry into the new
    // season.
    json["StartedGoal"] = "three";
    PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, json.dump());
    EXPECT_EQ(W::GetMembershipPass(false).GoldenActiveUntil, now + 5 * kDay);
}

// ---- progress ----

TEST_F(PassTest, EightLevelsWonMakeAPassLevelAndALowerLevelCountsAsNone) {
    PlaceHome(55);
    StoreRecord(SeasonRecord(40));
    MembershipInfo r = W::GetMembershipPass(false);
    // 55 - 40 = 15 levels won, and 15 / 8 = 1 full pass level with 7 towards the next.
    EXPECT_EQ(r.CurrentGoal, 15);
    EXPECT_EQ(r.CurrentLevel, 1);
    EXPECT_EQ(W::GetAvailableCount(), 1) << "only row 0's free prize (no paid track)";

    // Levels below the start of 40 give a negative difference that must be held at 0. Level 32 is
    // the telling one: -8 / 8 would be pass level -1.
    for (int level : {39, 32, 0}) {
        SetLevel(level);
        r = W::GetMembershipPass(false);
        EXPECT_EQ(r.CurrentGoal, 0) << level;
        EXPECT_EQ(r.CurrentLevel, 0) << level;
        EXPECT_EQ(W::GetAvailableCount(), 0) << level;
    }
}

TEST_F(PassTest, APassLevelBeyondTheRowsCountsOnlyTheRowsThatExist) {
    PlaceHome(1000);
    StoreRecord(SeasonRecord(0));  // pass level 125 over 20 rows
    EXPECT_EQ(W::GetMembershipPass(false).CurrentLevel, 125);
    // The pass level is not capped, so the count itself has to stop at the last row; going by 125
    // would read past the 20 that exist.
    EXPECT_EQ(W::GetAvailableCount(), 19) << "20 free prizes but row 5's is empty";
}

// ---- activation ----

TEST_F(PassTest, ActivationAddsThirtyDaysFromTheLaterOfNowAndTheCurrentEnd) {
    PlaceHome(5);
    // Fills the hook pointers that the loop calls, so the activations run by the same route as
    // those from the SDK host.
    W::InstallHooks();
    constexpr int64_t k30 = 30 * kDay;
    struct Row {
        const char* what;
        int64_t before;
        int64_t after;
    };
    // The new end is the later of now and the old end, plus 30 days. Ten days left therefore
    // become 40, while a pass that ran out yesterday gets a full 30 and not 29.
    const Row rows[] = {
        {"never bought", 0, now + k30},
        {"10 days left", now + 10 * kDay, now + 40 * kDay},
        {"ran out yesterday", now - kDay, now + k30},
        {"ends right now", now, now + k30},
    };
    for (Track track : {Track::Golden, Track::Special}) {
        for (const Row& row : rows) {
            MembershipInfo r = SeasonRecord(5);
            (track == Track::Golden ? r.GoldenActiveUntil : r.SpecialActiveUntil) = row.before;
            StoreRecord(r);
            // Emptied just before the activation, so that the comparison below sees the save
            // reasons of this activation alone.
            saveNow.clear();
            (track == Track::Golden ? SdkHostHooks::ActivateGoldenPass : SdkHostHooks::ActivateSpecialPass)();
            // Read back from the store, as the hook returns nothing.
            const MembershipInfo s = *StoredRecord();
            EXPECT_EQ(track == Track::Golden ? s.GoldenActiveUntil : s.SpecialActiveUntil, row.after) << row.what;
            EXPECT_EQ(track == Track::Golden ? s.SpecialActiveUntil : s.GoldenActiveUntil, 0) << "the other track";
            EXPECT_EQ(saveNow, std::vector<std::string>{track == Track::Golden ? "membership_golden_activated"
                                                                               : "membership_special_activated"});
        }
    }
    // With no record stored, the first activation has to create one. The second finds an end 30
    // days ahead and adds to it, which makes 60.
    PlayerPrefsHelper::DeleteKey(Game_Config::MembershipPassKey);
    W::ActiveGoldenMembershipPass();
    W::ActiveGoldenMembershipPass();
    EXPECT_EQ(StoredRecord()->GoldenActiveUntil, now + 2 * k30) << "bought twice in a row";
}

TEST_F(PassTest, AnActivationIsOnTheDiskWhenItReturns) {
    PlaceHome(5);
    StoreRecord(SeasonRecord(5));
    // Nothing here saves explicitly before the restart, so the activation has to write through to
    // the disk by itself. Left in memory, the paid time would be lost with the process.
    W::ActiveSpecialMembershipPass();
    Restart();  // what a kill right after the grant leaves
    ASSERT_TRUE(StoredRecord());
    EXPECT_EQ(StoredRecord()->SpecialActiveUntil, now + 30 * kDay);
}

TEST_F(PassTest, TheMatchPricesReadTheRecordsPassAndDiscounts) {
    PlaceHome(5);
    W::InstallHooks();
    MembershipInfo r = SeasonRecord(5);
    StoreRecord(r);
    EXPECT_EQ(PassDiscount::Of(200, PassDiscount::Family::Help).passPrice, 200) << "no pass";
    r.GoldenActiveUntil = now + kDay;
    StoreRecord(r);
    // The golden pass takes 20 % off: 200 - 40 = 160.
    EXPECT_EQ(PassDiscount::Of(200, PassDiscount::Family::Help).passPrice, 160);
    r.SpecialActiveUntil = now;  // still active at the clock
    r.SpecialPassDiscountPercent_Booster = 50;
    StoreRecord(r);
    const auto price = PassDiscount::Of(100, PassDiscount::Family::Booster);
    EXPECT_EQ(price.pass, PassDiscount::Pass::Special);
    EXPECT_EQ(price.passPrice, 50) << "the stored percentage";
    // One millisecond past the special end. Golden has nearly a day left and takes over with its
    // 20 %, so 100 becomes 80.
    now += 1;
    EXPECT_EQ(PassDiscount::Of(100, PassDiscount::Family::ExtraMove).passPrice, 80) << "special ran out: golden";
}

// ---- which tracks count ----

TEST_F(PassTest, TheCountAndTheDialogAgreeOnWhichTracksAreUsable) {
    PlaceHome(16);  // pass level 2: rows 0 and 1
    // Which paid tracks run, the two stored switches, and the tracks whose prizes can then be
    // taken.
    struct Row {
        bool golden, special;
        int multiple, freeAlways;  // -1: no entry stored
        bool free_, golden_, special_;
    };
    // With no paid track running, free is usable. A running paid track shuts free out unless the
    // second switch is 1. With both paid tracks running, golden wins unless the first switch is 1.
    // Missing entries act like 1 for both, as the last two rows show.
    const Row rows[] = {
        {false, false, 0, 0, true, false, false},  {true, false, 0, 1, true, true, false},
        {true, false, 0, 0, false, true, false},   {false, true, 0, 0, false, false, true},
        {true, true, 0, 1, true, true, false},     {true, true, 1, 0, false, true, true},
        {true, true, 1, 1, true, true, true},      {true, true, -1, -1, true, true, true},
        {false, true, -1, -1, true, false, true},
    };
    for (const Row& row : rows) {
        // Both entries go first, so that a row with -1 really finds none instead of the values of
        // the row before.
        engine::PreferenceStore::Current().DeleteKey(Game_Config::MembershipPass_MultipleCanBeActiveKey);
        engine::PreferenceStore::Current().DeleteKey(Game_Config::MembershipPass_FreeIsAlwaysActiveKey);
        if (row.multiple >= 0) SetSwitches(row.multiple, row.freeAlways);
        MembershipInfo r = SeasonRecord(0);
        // Off is tested in two forms: golden ran out a millisecond ago, special was never bought.
        r.GoldenActiveUntil = row.golden ? now + kDay : now - 1;
        r.SpecialActiveUntil = row.special ? now + kDay : 0;
        StoreRecord(r);
        // Rows 0 and 1 are open and hold a prize in every track, so each usable track adds 2; the
        // bools count as 0 or 1.
        const int expected = 2 * (row.free_ + row.golden_ + row.special_);
        const std::string what = std::string("golden ") + (row.golden ? "on" : "off") + ", special " +
                                 (row.special ? "on" : "off") + ", M " + std::to_string(row.multiple) + ", F " +
                                 std::to_string(row.freeAlways);
        EXPECT_EQ(W::GetAvailableCount(), expected) << what;

        auto* dialog = windows->CreateWindow(W::kName);
        ASSERT_NE(dialog, nullptr);
        Step();
        auto* body = dialog->gameObject().GetComponentInChildren<W>();
        ASSERT_NE(body, nullptr);
        using S = W::TrackState;
        EXPECT_EQ(body->States().free == S::Active, row.free_) << what;
        EXPECT_EQ(body->States().golden == S::Active, row.golden_) << what;
        EXPECT_EQ(body->States().special == S::Active, row.special_) << what;
        // Counts the collect buttons over the free, golden and special columns. The count comes
        // from the record and the buttons from the cells, so the two have to apply the same rules
        // to agree.
        int shown = 0;
        for (engine::GameObject* col : {body->Col2.get(), body->Col3.get(), body->Col4.get()})
            for (auto* cell : col->GetComponentsInChildren<PrizeColItem>())
                if (cell->ShowCollect()) ++shown;
        EXPECT_EQ(shown, expected) << what << ": collect buttons";
        windows->CloseAllWindowsAndMenus();
        // Gives the closed dialog time to go before the next row opens its own.
        StepSeconds(0.5);
    }
}

TEST_F(PassTest, EmptyAndCollectedCellsAreNeverCounted) {
    PlaceHome(48);  // pass level 6: rows 0-5, row 5's free cell empty
    MembershipInfo r = SeasonRecord(0);
    (*r.Levels)[2].Free.Collected = true;
    (*r.Levels)[5].Free.Collected = true;  // empty and collected
    StoreRecord(r);
    // Six open rows less row 2, collected, and row 5, which is empty and collected at once but may
    // be taken off just once: 6 - 2 = 4.
    EXPECT_EQ(W::GetAvailableCount(), 4);
}

TEST_F(PassTest, TheBadgeKeepsItsPlacedLookUntilTheFirstCountAboveZero) {
    PlaceHome(1);
    StoreRecord(SeasonRecord(1));
    engine::GameObject& parent = world->CreateObject("Home");
    MembershipPassButton& button = PassDialogTemplates::BuildPassButton(parent, {0, 0});
    button.AvailableCountContainer->SetActive(true);  // as a scene might place it
    // The first count happens in this frame, after the container was switched on, so a hide on a
    // first 0 would show.
    Step();
    EXPECT_EQ(button.AvailableCount(), 0);
    EXPECT_TRUE(button.AvailableCountContainer->activeSelf()) << "a first 0 changes nothing";
    // From a start of 1 this is 16 levels won, so two rows open with one free prize each.
    SetLevel(17);  // pass level 2
    button.Refresh();
    EXPECT_EQ(button.AvailableCount(), 2);
    EXPECT_EQ(button.AvailableCountText->text, "2");
    EXPECT_TRUE(button.AvailableCountContainer->activeSelf());
    // Back to no levels won. The count has been above 0 by now, which is what lets a 0 switch the
    // container off.
    SetLevel(1);
    button.Refresh();
    EXPECT_FALSE(button.AvailableCountContainer->activeSelf()) << "a later 0 hides it";
}

// ---- claims ----

TEST_F(PassTest, ClaimKeysMarkOnlyTheirOwnSeasonRowAndSlot) {
    PlaceHome(40);
    StoreRecord(SeasonRecord(0));
    // A key is the season's end, a colon, the row counted from 0, a dot and the slot. The list
    // mixes one key of this season, one of last week and one that does not parse; the last two
    // must be passed over without harm to the first.
    DrembleSnapshotProvider::WriteStringList(DrembleSnapshotProvider::PassClaimsKey,
                                             {std::to_string(kSeasonEnd) + ":3.golden",
                                              std::to_string(kSeasonEnd - kWeek) + ":1.free", "junk"});
    const MembershipInfo r = W::GetMembershipPass(false);
    for (int i = 0; i < 20; ++i) {
        const auto& row = (*r.Levels)[static_cast<size_t>(i)];
        EXPECT_EQ(row.Golden.Collected, i == 3) << i;
        EXPECT_FALSE(row.Free.Collected) << i;
        EXPECT_FALSE(row.Special.Collected) << i;
    }
    MembershipInfo none = SeasonRecord(0);
    // Takes away the list itself, which is a different state from the empty list in the refill
    // test.
    none.Levels.reset();
    W::RestoreClaimedFlags(none);  // no rows: nothing to mark, no crash
    EXPECT_FALSE(none.Levels);
}

TEST_F(PassTest, AClaimFromTheCloudOnARebuiltSeasonComesBack) {
    PlaceHome(40);
    DrembleSnapshotProvider::WriteStringList(DrembleSnapshotProvider::PassClaimsKey,
                                             {std::to_string(kSeasonEnd) + ":0.free"});
    const MembershipInfo r = W::GetMembershipPass(false);  // nothing stored: rebuilt
    // The rebuild starts from fresh template rows with no flags, so the claim list has to be
    // applied afterwards. Otherwise a prize already taken on another device would be offered
    // again.
    EXPECT_TRUE((*r.Levels)[0].Free.Collected);
    EXPECT_TRUE((*StoredRecord()->Levels)[0].Free.Collected);
}

// ---- a cloud restore before the home exists ----

TEST_F(PassTest, ARestoreWithoutAWalletStartsTheSeasonAtTheRestoredLevel) {
    W::InstallHooks();
    // Without a wallet the level cannot be asked for in the usual place, so the start must come
    // from the restored data.
    ASSERT_EQ(ResourceManager::Instance(), nullptr);
    DrembleSnapshotProvider provider;
    // A small snapshot: level 300, no paid time and no claims, so nothing but the level can shape
    // the stored record.
    provider.ApplySnapshot(std::string(
        R"({"schemaVersion":2,"resources":{"CurrentLevel":300},)"
        R"("membership":{"golden":{"activeUntil":0},"special":{"activeUntil":0},"pass":{"claimed":[]}}})"));
    ASSERT_TRUE(StoredRecord()) << "the apply stores a default record";
    EXPECT_EQ(StoredRecord()->StartedGoal, 300);
    EXPECT_EQ(StoredRecord()->Id, kSeasonEnd);

    PlaceHome(300);
    const MembershipInfo r = W::GetMembershipPass(false);
    EXPECT_EQ(r.StartedGoal, 300);
    // 300 - 300 leaves no levels won. Had the start been stored as 0, 300 / 8 would give pass
    // level 37 and open all 20 rows at once.
    EXPECT_EQ(r.CurrentLevel, 0) << "no prize of the season opens at once";
    EXPECT_EQ(W::GetAvailableCount(), 0);
    EXPECT_EQ(r.Levels->size(), 20u) << "rows from the template";
}

}  // namespace
}  // namespace Quorvel
