// The pass dialog: rows and cells for the running season, the tracks' states, collecting prizes
// once (also while effects run, after a cloud copy changed the record, across the season's end
// and a restart), the countdown's rebuild and the paid-track offers.
#include <gtest/gtest.h>

#include "PassTestSupport.h"
#include "game/home/pass/BuyGoldenPassWindow.h"
#include "game/home/pass/BuySpecialPassWindow.h"
#include "game/home/pass/IndexColItem.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/PassShopHooks.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/shell/EarnEffect.h"
#include "tests/support/LogRecorder.h"

namespace Quorvel {
namespace {

using testing::PassTest;
using testing::Track;
using W = MembershipPassWindow;
using S = W::TrackState;

// Adds to the pass fixture what the dialog tests share: opening the dialog, finding a cell by
// track and row, and looking up claims apart from the record's own flags.
class PassDialogTest : public PassTest {
protected:
    // The hook is static and outlives a test, while the one set below captures a local list by
    // reference. Left in place, it could be called after that list is gone.
    ~PassDialogTest() override { PassShopHooks::PurchaseMembershipPass = nullptr; }

    // Uses EXPECT because ASSERT needs a function that returns void. If the dialog or its body is
    // missing, the failure is reported but the reference returned is not usable.
    W& OpenPass() {
        Window* w = windows->CreateWindow(W::kName);
        EXPECT_NE(w, nullptr);
        StepSeconds(0.3);
        W* body = w ? w->gameObject().GetComponentInChildren<W>() : nullptr;
        EXPECT_NE(body, nullptr);
        return *body;
    }
    static engine::GameObject* Column(W& w, Track track) {
        return track == Track::Free ? w.Col2.get() : track == Track::Golden ? w.Col3.get() : w.Col4.get();
    }
    static std::vector<PrizeColItem*> Cells(W& w, Track track) { return Column(w, track)->GetComponentsInChildren<PrizeColItem>(); }
    // Looks for the cell's own row index and does not rely on the order of the children. A missing
    // row is reported and the first cell returned in its place, so the column must hold at least
    // one.
    static PrizeColItem& Cell(W& w, Track track, int row) {
        for (PrizeColItem* c : Cells(w, track))
            if (c->Index() == row) return *c;
        ADD_FAILURE() << "no cell " << row;
        return *Cells(w, track).front();
    }
    static std::string ClaimKey(int64_t season, int row, const char* slot) {
        return DrembleSnapshotProvider::ComposePassClaimKey(season, row, slot);
    }
    // Reads the stored claim list, which is kept apart from the Collected flags: a claim stays
    // here when the record is rebuilt for a new season.
    static bool Claimed(int64_t season, int row, const char* slot) {
        return DrembleSnapshotProvider::ReadPassClaimSet().contains(ClaimKey(season, row, slot));
    }
    void StoreGolden(int startedGoal, int64_t goldenUntil) {
        MembershipInfo r = SeasonRecord(startedGoal);
        r.GoldenActiveUntil = goldenUntil;
        StoreRecord(r);
    }
};

TEST_F(PassDialogTest, PassLevelTwoOfTwentyRowsOpensTwoRowsOfTheUsableTracks) {
    PlaceHome(16);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    // Cells and rows count from 0, while the labels shown to the player count from 1.
    auto index = w.Col1->GetComponentsInChildren<IndexColItem>();
    ASSERT_EQ(index.size(), 20u);
    EXPECT_EQ(index[0]->RowNumberText->text, "1");
    EXPECT_EQ(index[19]->RowNumberText->text, "20");
    EXPECT_TRUE(index[1]->IsReached());
    EXPECT_FALSE(index[2]->IsReached());
    EXPECT_NE(index[1]->BGRenderer->color.r, index[2]->BGRenderer->color.r) << "a row not reached is darker";
    for (Track track : {Track::Free, Track::Golden, Track::Special}) {
        ASSERT_EQ(Cells(w, track).size(), 20u);
        for (int i = 0; i < 20; ++i) {
            PrizeColItem& c = Cell(w, track, i);
            // 16 / 8 = 2 opens rows 0 and 1, and with no paid pass only the free track can be
            // used.
            const bool open = track == Track::Free && i < 2;
            EXPECT_EQ(c.ShowCollect(), open) << static_cast<int>(track) << " row " << i;
            EXPECT_EQ(c.CollectButton->gameObject().activeSelf(), open) << i;
            EXPECT_EQ(c.IsLocked(), !open) << i;
            // IsLocked holds for an empty cell too, but its lock picture stays hidden: type 0
            // means there is no prize to lock.
            EXPECT_EQ(c.LockObject->activeSelf(), !open && c.PrizeType() != 0) << i;
        }
    }
    EXPECT_FALSE(Cell(w, Track::Free, 5).LockObject->activeSelf()) << "an empty cell shows no lock";
    EXPECT_EQ(w.GoldenNotActive->activeSelf(), true) << "golden can be bought";
    EXPECT_EQ(w.scrollToItem.get(), &Cell(w, Track::Free, 0)) << "the first row with a prize to take";
}

TEST_F(PassDialogTest, EachTrackShowsExactlyOneStateObject) {
    // The switches and running passes of one case, with the state expected for each track.
    struct Row {
        bool golden, special, multiple, freeAlways;
        S free_, golden_, special_;
    };
    // NotActive means the track can still be bought, DeActive that another running track shuts it
    // out. With special running, golden is DeActive while just one paid track may be used, and
    // NotActive once several may, as the third and last rows show.
    const Row rows[] = {
        {false, false, false, false, S::Active, S::NotActive, S::NotActive},
        {true, false, false, false, S::DeActive, S::Active, S::DeActive},
        {false, true, false, false, S::DeActive, S::DeActive, S::Active},
        {true, true, false, true, S::Active, S::Active, S::DeActive},
        {true, true, true, false, S::DeActive, S::Active, S::Active},
        {false, true, true, true, S::Active, S::NotActive, S::Active},
    };
    PlaceHome(16);
    for (const Row& row : rows) {
        SetSwitches(row.multiple, row.freeAlways);
        MembershipInfo r = SeasonRecord(0);
        r.GoldenActiveUntil = row.golden ? now + kDay : 0;
        r.SpecialActiveUntil = row.special ? now + kDay : 0;
        StoreRecord(r);
        W& w = OpenPass();
        const std::string what = std::to_string(row.golden) + std::to_string(row.special) +
                                 std::to_string(row.multiple) + std::to_string(row.freeAlways);
        EXPECT_EQ(w.States().free, row.free_) << what;
        EXPECT_EQ(w.States().golden, row.golden_) << what;
        EXPECT_EQ(w.States().special, row.special_) << what;
        // Takes the expected state and that track's objects, and checks that the object of this
        // state alone is on. The free track cannot be bought, so it has no object for NotActive
        // and passes null.
        auto one = [&](S state, engine::GameObject* de, engine::GameObject* notActive, engine::GameObject* active) {
            EXPECT_EQ(de->activeSelf(), state == S::DeActive) << what;
            if (notActive) EXPECT_EQ(notActive->activeSelf(), state == S::NotActive) << what;
            EXPECT_EQ(active->activeSelf(), state == S::Active) << what;
        };
        one(w.States().free, w.FreeDeActive.get(), nullptr, w.FreeActive.get());
        one(w.States().golden, w.GoldenDeActive.get(), w.GoldenNotActive.get(), w.GoldenActive.get());
        one(w.States().special, w.SpecialDeActive.get(), w.SpecialNotActive.get(), w.SpecialActive.get());
        EXPECT_EQ(Cell(w, Track::Special, 0).ShowCollect(), row.special_ == S::Active) << what;
        windows->CloseAllWindowsAndMenus();
        StepSeconds(0.5);
    }
}

TEST_F(PassDialogTest, LabelsAndProgressShowTheCellsAndTheGoal) {
    struct Row {
        ResourceType type;
        int32_t value;
        const char* text;
    };
    // Unlimited hearts are stored in milliseconds and shown in minutes, 5'400'000 / 60'000 = 90.
    // Coins show the bare number, and boosters get an x.
    for (const Row& row : {Row{ResourceType::Hammer, 2, "x2"}, Row{ResourceType::Coin, 100, "100"},
                           Row{ResourceType::InfiniteHeart, 3'600'000, "60 Minutes"},
                           Row{ResourceType::InfiniteHeart, 5'400'000, "90 Minutes"}, Row{ResourceType::Bomb, 3, "x3"}})
        EXPECT_EQ(PrizeColItem::ValueText(static_cast<int32_t>(row.type), row.value), row.text);

    PlaceHome(19);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    EXPECT_EQ(w.GoalProgress->currentMax(), 8);
    // 19 = 2 * 8 + 3, so the bar stands at 3 of 8. The label names the pass level being worked
    // towards, 2 + 1 = 3.
    EXPECT_EQ(w.GoalProgress->value(), 3) << "19 won: 3 of 8 towards the next";
    EXPECT_EQ(w.CurrentLevelText->text, "3");
    EXPECT_EQ(Cell(w, Track::Free, 2).PrizeValueText->text, "300");
    EXPECT_EQ(Cell(w, Track::Golden, 2).PrizeValueText->text, "x2");
    EXPECT_EQ(Cell(w, Track::Special, 2).PrizeValueText->text, "60 Minutes");
    // The fixture's clock stands half a day before the season's end.
    EXPECT_EQ(w.ReminingTimeText->text, "12:00:00");
}

TEST_F(PassDialogTest, CollectingGrantsOnceRecordsTheClaimAndRefreshesTheBadge) {
    // The changed template and the stored record must hold the same rows, so the record further
    // down is parsed from the same text.
    MembershipInfo t = *MembershipInfo::Parse(TemplateText());
    (*t.Levels)[0].Free = {static_cast<int32_t>(ResourceType::Coin), 5000, false};
    PlaceHome(8, t.ToJsonText());
    // Below the maximum, so that the refill by the unlimited hearts further down can be seen.
    wallet->SetResourceValue(ResourceType::Heart, 1);
    MembershipInfo r = *MembershipInfo::Parse(t.ToJsonText());
    // Stamped with the running season; otherwise the first read would rebuild the record and drop
    // the special time.
    r.Id = r.ResetTime = kSeasonEnd;
    r.SpecialActiveUntil = now + kDay;
    StoreRecord(r);
    engine::GameObject& home = world->CreateObject("HomeButtons");
    MembershipPassButton& badge = PassDialogTemplates::BuildPassButton(home, {0, 0});
    Step();
    // Eight levels won open row 0, where the free and the special prize can be taken.
    EXPECT_EQ(badge.AvailableCount(), 2);
    W& w = OpenPass();
    // The dialog refreshes the badge through this reference, so the count must follow without a
    // call from the test.
    w.membershipPassButton = &badge;
    const int coins = Amount(ResourceType::Coin);

    saveNow.clear();
    Tap(Cell(w, Track::Free, 0).CollectButton->gameObject());
    Step();
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 5000);
    EXPECT_TRUE(Claimed(kSeasonEnd, 0, "free"));
    EXPECT_TRUE((*StoredRecord()->Levels)[0].Free.Collected);
    // The order matters: the claim is saved before the grant. If the game stops between the two,
    // the prize cannot be taken a second time.
    EXPECT_EQ(saveNow, (std::vector<std::string>{"pass_reward_claimed", "pass_reward_granted"}));
    EXPECT_EQ(badge.AvailableCount(), 1);
    EXPECT_TRUE(Cell(w, Track::Free, 0).CheckMarkObject->activeSelf());
    EXPECT_FALSE(Cell(w, Track::Free, 0).CollectButton->gameObject().activeSelf());
    EXPECT_TRUE(w.shouldRefresh);

    // Calls the cell directly, as its button is hidden by now. The check for an earlier claim
    // therefore has to sit in the collect itself.
    Cell(w, Track::Free, 0).Collect();  // a second event for the same cell
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 5000) << "granted once";
    EXPECT_EQ(saveNow.size(), 2u);

    Cell(w, Track::Special, 0).Collect();
    // The end is stored as text in milliseconds, so it is turned back into a number.
    const int64_t heartsEnd = std::stoll(PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey));
    EXPECT_EQ(heartsEnd, now + 3'600'000) << "one hour of unlimited hearts";
    // Starting unlimited hearts also fills the ordinary ones, from 1 up to the maximum.
    EXPECT_EQ(Amount(ResourceType::Heart), Game_Config::HeartMaxCount);
    EXPECT_EQ(badge.AvailableCount(), 0);

    Cell(w, Track::Golden, 0).Collect();  // golden is not running: locked
    EXPECT_EQ(Amount(ResourceType::Hammer), 1) << "a locked cell grants nothing";
    EXPECT_FALSE(Claimed(kSeasonEnd, 0, "golden"));
}

TEST_F(PassDialogTest, PrizesTakenWhileTheFlyInRunsAndTheDialogClosesAllLand) {
    PlaceHome(24);
    StoreRecord(SeasonRecord(0));
    engine::GameObject& fx = world->CreateObject("Fx");
    auto& effect = fx.AddComponent<EarnEffect>();
    // With an effect set, coins fly to the counter and are added over time, so the sum is checked
    // after two seconds.
    GameManager::Instance()->CoinEarnEffect = &effect;
    W& w = OpenPass();
    const int coins = Amount(ResourceType::Coin);
    Cell(w, Track::Free, 0).Collect();
    Step();
    Cell(w, Track::Free, 1).Collect();  // the first coins are still in the air
    Cell(w, Track::Free, 2).Collect();
    // Closes the dialog with three flights under way. The grants must not depend on the window or
    // its cells still existing.
    w.CloseWindow();
    StepSeconds(2);
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 100 + 200 + 300);
    EXPECT_EQ(windows->GetWindows(W::kName).size(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE((*StoredRecord()->Levels)[static_cast<size_t>(i)].Free.Collected) << i;

    // Without the home controller's effects the prize is still granted.
    GameManager::Instance()->CoinEarnEffect = nullptr;
    StoreRecord(SeasonRecord(-8));  // clamps to 0: rows 0-2 reached
    // 32 levels won from a start of 0 make pass level 4, which opens row 3 and its 400 coins. Rows
    // 0 to 2 were claimed above.
    SetLevel(32);
    W& again = OpenPass();
    Cell(again, Track::Free, 3).Collect();
    // Checked without a frame in between: with no effect the coins are added at once.
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 600 + 400);
}

TEST_F(PassDialogTest, AnUnlimitedHeartPrizeWithoutAHeartProducerStaysToCollect) {
    PlaceHome(8);
    StoreGolden(0, 0);
    MembershipInfo r = SeasonRecord(0);
    r.SpecialActiveUntil = now + kDay;
    StoreRecord(r);
    W& w = OpenPass();
    // Removed after the dialog has opened, so the cell looks collectable and the lack shows up
    // during the collect. The Step lets the destruction finish.
    HeartProducer::Instance()->gameObject().Destroy();
    Step();
    engine::testing::LogRecorder log;
    Cell(w, Track::Special, 0).Collect();
    // The producer has to be looked for before the claim is written. A claim without a grant would
    // take the prize away for good.
    EXPECT_FALSE(Claimed(kSeasonEnd, 0, "special")) << "nothing claimed";
    EXPECT_FALSE((*StoredRecord()->Levels)[0].Special.Collected);
    EXPECT_TRUE(Cell(w, Track::Special, 0).ShowCollect()) << "still offered";
    EXPECT_GE(log.Errors("no heart producer"), 1);
}

TEST_F(PassDialogTest, ACollectAfterACloudCopyKeepsTheCopysPaidTime) {
    PlaceHome(16);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    // A cloud copy from another device brings golden time into the stored record.
    MembershipInfo applied = *StoredRecord();
    applied.GoldenActiveUntil = now + 25 * kDay;
    StoreRecord(applied);
    // The dialog still holds the record it read on opening, without golden time. The collect has
    // to mark the prize in the stored record as it is now; writing the dialog's own copy back
    // would wipe out the 25 days.
    Cell(w, Track::Free, 1).Collect();
    EXPECT_EQ(StoredRecord()->GoldenActiveUntil, now + 25 * kDay);
    EXPECT_TRUE((*StoredRecord()->Levels)[1].Free.Collected);
    EXPECT_EQ(w.memInfo.GoldenActiveUntil, now + 25 * kDay) << "the dialog's copy follows";
}

TEST_F(PassDialogTest, ACollectJustAfterTheSeasonEndedKeepsThePrizeAndWritesNoOldRecord) {
    PlaceHome(16);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    const int coins = Amount(ResourceType::Coin);
    // The dialog still shows the old season while the clock is already in the new one.
    now = kSeasonEnd + 10;  // the countdown has not ticked yet
    Cell(w, Track::Free, 0).Collect();
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 100) << "the prize shown was reached";
    // The claim is filed under the season the cell belonged to, so it cannot mark row 0 of the new
    // one.
    EXPECT_TRUE(Claimed(kSeasonEnd, 0, "free"));
    EXPECT_EQ(StoredRecord()->Id, kSeasonEnd + kWeek) << "the new season's record";
    EXPECT_FALSE((*StoredRecord()->Levels)[0].Free.Collected);
    EXPECT_EQ(w.memInfo.Id, kSeasonEnd + kWeek) << "the dialog shows the new season";
    // The new season starts at the current level 16, so the two pass levels of the old one are
    // gone.
    EXPECT_EQ(w.memInfo.CurrentLevel, 0);
}

TEST_F(PassDialogTest, TheCountdownReachingTheEndRebuildsTheNewSeason) {
    PlaceHome(16);
    MembershipInfo r = SeasonRecord(0);
    (*r.Levels)[0].Free.Collected = true;
    StoreRecord(r);
    W& w = OpenPass();
    EXPECT_TRUE(Cell(w, Track::Free, 0).ShowCheckMark());
    now = kSeasonEnd - 1000;
    // Frames enough for one countdown tick, which reads `now`; the text follows the clock and not
    // the frames run.
    StepSeconds(0.15);
    EXPECT_EQ(w.ReminingTimeText->text, "00:01");
    now = kSeasonEnd;  // exactly on the boundary: the season ending now is rebuilt, once
    StepSeconds(0.35);
    // The boundary still counts to the ending season, so the Id is unchanged and the reset shows
    // in the progress alone.
    EXPECT_EQ(w.memInfo.Id, kSeasonEnd);
    EXPECT_EQ(w.memInfo.CurrentLevel, 0) << "progress starts again";
    EXPECT_EQ(w.ReminingTimeText->text, "00:00");
    // One millisecond later the clock names the next end, a week on, and the dialog rebuilds
    // again.
    now = kSeasonEnd + 1;
    StepSeconds(0.15);
    Step();  // the old cells go at the end of the frame
    EXPECT_EQ(w.memInfo.Id, kSeasonEnd + kWeek);
    EXPECT_EQ(w.memInfo.CurrentLevel, 0);
    EXPECT_EQ(w.CurrentLevelText->text, "1");
    // A count of 20 and not 40 shows that the rebuild removed the old cells.
    ASSERT_EQ(Cells(w, Track::Free).size(), 20u);
    for (PrizeColItem* c : Cells(w, Track::Free)) {
        EXPECT_FALSE(c->ShowCheckMark());
        EXPECT_FALSE(c->ShowCollect());
    }
    EXPECT_EQ(w.ReminingTimeText->text, "7:00:00:00") << "a week less a millisecond, rounded";
}

TEST_F(PassDialogTest, ARestartAfterACollectOffersThePrizeNoMore) {
    PlaceHome(8);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    Cell(w, Track::Free, 0).Collect();
    // Taken after the collect, so equal coins later prove both that the prize was saved and that
    // it was not granted twice.
    const int coins = Amount(ResourceType::Coin);
    Restart();  // only what reached the disk
    // The restart leaves a new world, so the templates, the scene, the dialog layer and the home
    // are set up again below. References into the old one, such as `w`, must not be used from here
    // on.
    DrembleCloudDirty::SetSdkReady(true);
    PassDialogTemplates::Register(world->templates());
    HomeDialogTemplates::Register(world->templates());
    // The dialog layer takes one list, so the pass dialogs are added to the home's.
    std::vector<WindowManager::WindowHash> registry = HomeDialogTemplates::HomeRegistry();
    for (const auto& entry : PassDialogTemplates::Registry()) registry.push_back(entry);
    world->scenes().Register("Main", [](engine::Scene&) {});
    world->scenes().LoadScene("Main");
    // The fixture's pointer has to move to the new layer, because OpenPass goes through it.
    windows = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), registry, 100);
    PlaceHome(8);
    EXPECT_EQ(Amount(ResourceType::Coin), coins);
    // Row 0 is the one row open at level 8, and its free prize is marked as taken.
    EXPECT_EQ(W::GetAvailableCount(), 0);
    W& after = OpenPass();
    EXPECT_TRUE(Cell(after, Track::Free, 0).ShowCheckMark());
    EXPECT_FALSE(Cell(after, Track::Free, 0).ShowCollect());
}

TEST_F(PassDialogTest, ActivationRefreshesTheOpenDialog) {
    PlaceHome(8);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    EXPECT_EQ(w.States().golden, S::NotActive);
    W::ActiveGoldenMembershipPass();
    // Read with no frame in between: the activation itself brings the open dialog up to date,
    // cells included.
    EXPECT_EQ(w.States().golden, S::Active);
    EXPECT_TRUE(w.GoldenActive->activeSelf());
    EXPECT_TRUE(Cell(w, Track::Golden, 0).ShowCollect());
}

TEST_F(PassDialogTest, TheTrackButtonsOfferThePassAndBuyingGoesToTheShop) {
    PlaceHome(8);
    StoreRecord(SeasonRecord(0));
    std::vector<MembershipPassKind> bought;
    // Stands in for the shop and merely notes what was ordered; it delivers nothing, which the
    // golden state further down relies on.
    PassShopHooks::PurchaseMembershipPass = [&](MembershipPassKind kind) { bought.push_back(kind); };
    W& w = OpenPass();
    Tap(*w.GoldenNotActive);
    StepSeconds(0.3);
    ASSERT_EQ(windows->GetWindows(BuyGoldenPassWindow::kName).size(), 1u);
    windows->GetWindows(BuyGoldenPassWindow::kName)[0]->gameObject().GetComponentInChildren<BuyGoldenPassWindow>()->Buy();
    // Opens the offer to buy special. It grants nothing itself, unlike the static
    // ActiveSpecialMembershipPass, which extends the paid time.
    w.ActiveSpecialMembership();
    StepSeconds(0.3);
    windows->GetWindows(BuySpecialPassWindow::kName)[0]->gameObject().GetComponentInChildren<BuySpecialPassWindow>()->Buy();
    StepSeconds(0.5);
    EXPECT_EQ(bought, (std::vector<MembershipPassKind>{MembershipPassKind::Golden, MembershipPassKind::Special}));
    EXPECT_EQ(windows->GetWindows(BuyGoldenPassWindow::kName).size(), 0u);
    EXPECT_EQ(windows->GetWindows(BuySpecialPassWindow::kName).size(), 0u);
    EXPECT_EQ(w.States().golden, S::NotActive) << "nothing runs until the purchase is delivered";

    // Without a shop the purchase must end in one logged error and not in a call through an empty
    // hook.
    PassShopHooks::PurchaseMembershipPass = nullptr;
    engine::testing::LogRecorder log;
    w.ActiveGoldenMembership();
    StepSeconds(0.3);
    windows->GetWindows(BuyGoldenPassWindow::kName)[0]->gameObject().GetComponentInChildren<BuyGoldenPassWindow>()->Buy();
    EXPECT_EQ(log.Errors("no shop manager"), 1);
}

TEST_F(PassDialogTest, ScrollToMovesTheContentToARowThatExists) {
    PlaceHome(80);  // pass level 10
    MembershipInfo r = SeasonRecord(0);
    // Takes rows 0 to 5 out of the running, so the first prize left is in row 6 of the ten open
    // ones.
    for (int i = 0; i < 6; ++i) (*r.Levels)[static_cast<size_t>(i)].Free.Collected = true;
    StoreRecord(r);
    W& w = OpenPass();
    EXPECT_EQ(w.scrollToItem->Index(), 6);
    EXPECT_FLOAT_EQ(w.scrollContentContainer->anchoredPosition().y, 6 * W::kRowHeight);
    // Rows run from 0 to 19, so 20 is the first index out of range and the content must not move.
    w.ScrollTo(20);  // past the last row: stays
    EXPECT_FLOAT_EQ(w.scrollContentContainer->anchoredPosition().y, 6 * W::kRowHeight);
    w.ScrollTo(2);
    EXPECT_FLOAT_EQ(w.scrollContentContainer->anchoredPosition().y, 2 * W::kRowHeight);
}

TEST_F(PassDialogTest, APassPageRebuildsOnlyAfterACollect) {
    PlaceHome(24);
    StoreRecord(SeasonRecord(0));
    W& w = OpenPass();
    // The Ref turns null once its object is destroyed, which makes it a test of whether the rows
    // were rebuilt.
    engine::Ref<PrizeColItem> first(&Cell(w, Track::Free, 0));
    w.scrollContentContainer->setAnchoredPosition({0, 0});
    w.OnPageActivated();
    Step();
    EXPECT_NE(first.get(), nullptr) << "nothing collected: the rows stay";
    EXPECT_FLOAT_EQ(w.scrollContentContainer->anchoredPosition().y, 0) << "row 0 is the target";
    first.get()->Collect();
    // A collect sets this flag, and the page's next activation uses it up: it rebuilds the rows
    // and clears the flag. Without the flag the rows are left alone.
    EXPECT_TRUE(w.shouldRefresh);
    w.OnPageActivated();
    Step();
    EXPECT_FALSE(w.shouldRefresh);
    EXPECT_EQ(first.get(), nullptr) << "rebuilt";
    EXPECT_TRUE(Cell(w, Track::Free, 0).ShowCheckMark());
}

}  // namespace
}  // namespace Quorvel
