// The pass dialog body of MembershipPassWindow: the running season's time left, pass level and
// progress, the three tracks' states and one row of prizes per pass level.
#include "game/home/pass/MembershipPassWindow.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/home/GameManager.h"
#include "game/home/pass/BuyGoldenPassWindow.h"
#include "game/home/pass/BuySpecialPassWindow.h"
#include "game/home/pass/IndexColItem.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

using engine::Log;
using Track = MembershipInfo::Track;

namespace {

// Shows the object that matches the state and hides the others. Null objects are skipped, which
// lets the free track pass none for NotActive, a state StatesOf never gives it.
void ShowState(MembershipPassWindow::TrackState state, engine::GameObject* deActive, engine::GameObject* notActive,
               engine::GameObject* active) {
    using S = MembershipPassWindow::TrackState;
    if (deActive) deActive->SetActive(state == S::DeActive);
    if (notActive) notActive->SetActive(state == S::NotActive);
    if (active) active->SetActive(state == S::Active);
}

void DestroyChildren(engine::GameObject* column) {
    if (!column) return;
    // Walks forward by index, so it relies on Destroy leaving the child list unchanged during the
    // loop; a list that shrank at once would make it skip children.
    for (size_t i = 0; i < column->childCount(); ++i) column->child(i)->Destroy();
}

// Cells hang from the top of their column, one row height each.
void PlaceInRow(engine::GameObject& cell, int row) {
    if (auto* rt = cell.GetComponent<engine::RectTransform>()) {
        rt->setAnchors({0.5f, 1}, {0.5f, 1});
        // The half row puts the position at the middle of its slot: row 0 at -100, row 2 at -500.
        rt->setAnchoredPosition({0, -(static_cast<float>(row) + 0.5f) * MembershipPassWindow::kRowHeight});
    }
}

}  // namespace

// The two switches are read once per dialog, and Refresh goes by these copies. GetAvailableCount
// reads the preferences anew on each call.
void MembershipPassWindow::Awake() {
    Instance = this;
    MembershipPass_MultipleCanBeActive = MultipleCanBeActive();
    MembershipPass_FreeIsAlwaysActive = FreeIsAlwaysActive();
}

void MembershipPassWindow::Start() { Refresh(); }

void MembershipPassWindow::OnDestroy() {
    // Clears the handle only if it still points here, so a newer dialog that has taken it over
    // stays registered.
    if (Instance.get() == this) Instance = nullptr;
}

// Rebuilds the whole dialog from a fresh record: header, track states, all cells, scroll size and
// countdown. Cell pointers taken before the call are no longer valid afterwards, as the old cells
// are destroyed.
void MembershipPassWindow::Refresh() {
    // Ends the previous countdown, since a new one is started below; otherwise they would add up
    // with each refresh.
    StopAllRoutines();
    memInfo = GetMembershipPass(false);
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();

    if (AnimatedProgressBox* bar = GoalProgress.get()) {
        bar->currentMax(static_cast<float>(kLevelsPerPassLevel));
        // Shows the levels won inside the current pass level: with 19 won, the bar stands at 3 of
        // 8.
        bar->value(static_cast<float>(memInfo.CurrentGoal % kLevelsPerPassLevel));
    }
    // The label counts from 1 while CurrentLevel counts from 0, so a new season shows 1.
    if (engine::Label* text = CurrentLevelText.get()) text->text = std::to_string(memInfo.CurrentLevel + 1);

    states_ = StatesOf(memInfo, now, MembershipPass_MultipleCanBeActive, MembershipPass_FreeIsAlwaysActive);
    ShowState(states_.golden, GoldenDeActive.get(), GoldenNotActive.get(), GoldenActive.get());
    ShowState(states_.special, SpecialDeActive.get(), SpecialNotActive.get(), SpecialActive.get());
    ShowState(states_.free, FreeDeActive.get(), nullptr, FreeActive.get());

    for (engine::GameObject* column : {Col1.get(), Col2.get(), Col3.get(), Col4.get()}) DestroyChildren(column);
    // The old target was among the cells just destroyed. Dropping it lets the loop below choose a
    // new one, which it does only while scrollToItem is empty.
    if (PrizeColItem* target = scrollToItem.get(); target && target->IsDestroying()) scrollToItem = nullptr;

    const auto& rows = *memInfo.Levels;
    engine::TemplateRegistry& templates = world().templates();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int i = static_cast<int>(r);
        // Row i opens once pass level i + 1 is completed, the same limit that IsCollectable
        // applies.
        const bool reached = i < memInfo.CurrentLevel;
        if (engine::GameObject* go = Col1 ? templates.Instantiate(IndexColPrefab, Col1.get()) : nullptr) {
            PlaceInRow(*go, i);
            if (auto* index = go->GetComponent<IndexColItem>()) {
                index->Index(i);
                index->Row(i + 1);
                index->IsReached(reached);
            }
        }
        // The prefab is held by reference to the dialog's own string fields, which outlive the
        // loop.
        struct Column {
            Track track;
            const std::string& prefab;
            engine::GameObject* container;
        };
        for (const Column& col : {Column{Track::Free, PrizeCol1Prefab, Col2.get()},
                                  Column{Track::Golden, PrizeCol2Prefab, Col3.get()},
                                  Column{Track::Special, PrizeCol3Prefab, Col4.get()}}) {
            engine::GameObject* go = col.container ? templates.Instantiate(col.prefab, col.container) : nullptr;
            auto* cell = go ? go->GetComponent<PrizeColItem>() : nullptr;
            if (!cell) continue;
            PlaceInRow(*go, i);
            const auto& prize = MembershipInfo::Prize(rows[r], col.track);
            // Locking follows the row, state and end-time tests of IsCollectable, so a cell does
            // not offer a press that the handler would refuse on those grounds. Keep the two in
            // step.
            bool locked = !reached || states_.Of(col.track) != TrackState::Active;
            if (col.track == Track::Golden && memInfo.GoldenActiveUntil < now) locked = true;
            if (col.track == Track::Special && memInfo.SpecialActiveUntil < now) locked = true;
            cell->Index(i);
            cell->PrizeType(prize.Type);
            cell->PrizeValue(prize.Value);
            cell->IsLocked(locked);
            cell->ShowCollect(!locked && !prize.Collected);
            cell->ShowCheckMark(prize.Collected);
            cell->membershipPassWindow = this;
            // The handler holds a Ref instead of a bare pointer, so a signal that arrives after
            // the dialog has gone does nothing. The track is captured per column because the cell
            // passes only itself.
            cell->OnCollected.Connect(this, [self = engine::Ref<MembershipPassWindow>(this), track = col.track](PrizeColItem& c) {
                if (MembershipPassWindow* w = self.get()) w->OnItemCollected(c, track);
            });
            cell->IsReached(reached);
            // Keeps the first collectable prize, going down the rows and from free to golden to
            // special within a row.
            if (!scrollToItem && cell->ShowCollect() && !prize.Collected && prize.Type != 0) scrollToItem = cell;
        }
    }

    if (engine::RectTransform* content = scrollContentContainer.get()) {
        // Content and columns share one height: 20 rows give 4000.
        const float height = static_cast<float>(rows.size()) * kRowHeight;
        content->setSizeDelta({content->sizeDelta().x, height});
        for (engine::GameObject* column : {Col1.get(), Col2.get(), Col3.get(), Col4.get()})
            if (auto* rt = column ? column->GetComponent<engine::RectTransform>() : nullptr)
                rt->setSizeDelta({rt->sizeDelta().x, height});
    }
    // Sets the starting position first; ScrollTo below then moves on to the first collectable row
    // if there is one. In the other order this line would undo that scroll.
    if (engine::ScrollView* view = scrollView.get()) view->SetNormalizedPosition({0, 1});
    StartRoutine(Countdown());
    if (PrizeColItem* target = scrollToItem.get()) ScrollTo(target->Index());
}

// Updates the time label ten times a second and starts the next season when the time is up. It
// works on memInfo.ResetTime, which Refresh has set before starting it.
engine::Routine MembershipPassWindow::Countdown() {
    while (true) {
        const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
        if (now >= memInfo.ResetTime) {
            if (engine::Label* text = ReminingTimeText.get()) text->text = SharedFunc::FormatRemainingTime(0);
            // The new season's record, with its own countdown. Read exactly on a boundary, the
            // new record ends at that very instant too: one rebuild per clock reading, or the
            // countdown would rebuild (and save) without end until the clock moves on.
            if (now != lastCountdownRebuild_) {
                // Has to be set before Refresh, because the countdown started there may read the
                // same clock value and must find it already recorded.
                lastCountdownRebuild_ = now;
                Refresh();
                // Refresh has stopped the dialog's routines and started a new countdown, so this
                // one must end here.
                co_return;
            }
        } else if (engine::Label* text = ReminingTimeText.get()) {
            text->text = SharedFunc::FormatRemainingTime(memInfo.ResetTime - now);
        }
        co_await engine::WaitSeconds{0.1};
    }
}

// Makes up for the rebuild that OnItemCollected puts off through shouldRefresh. Without a pending
// rebuild the cells are kept and only the scroll position is restored.
void MembershipPassWindow::OnPageActivated() {
    if (shouldRefresh) {
        Refresh();
        shouldRefresh = false;
    } else if (PrizeColItem* target = scrollToItem.get()) {
        ScrollTo(target->Index());
    }
}

void MembershipPassWindow::ScrollTo(int index) {
    engine::GameObject* rows = Col1.get();
    engine::RectTransform* content = scrollContentContainer.get();
    if (!rows || !content || index < 0) return;
    int count = 0;
    // Counts real row cells, so an index beyond the table is ignored instead of scrolling into
    // empty space.
    for (size_t i = 0; i < rows->childCount(); ++i)
        if (rows->child(i)->GetComponent<IndexColItem>()) ++count;
    // Content hangs from the top, so moving it up by whole rows brings the row to the upper edge:
    // index 3 gives 600.
    if (index < count) content->setAnchoredPosition({content->anchoredPosition().x, static_cast<float>(index) * kRowHeight});
}

void MembershipPassWindow::ActiveGoldenMembership() {
    // Only opens the purchase dialog. The end time changes through ActiveGoldenMembershipPass,
    // which also refreshes this dialog if it is open.
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(BuyGoldenPassWindow::kName);
}

void MembershipPassWindow::ActiveSpecialMembership() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(BuySpecialPassWindow::kName);
}

void MembershipPassWindow::OnFreeItemCollected(PrizeColItem& cell) { OnItemCollected(cell, Track::Free); }
void MembershipPassWindow::OnGoldenItemCollected(PrizeColItem& cell) { OnItemCollected(cell, Track::Golden); }
void MembershipPassWindow::OnSpecialItemCollected(PrizeColItem& cell) { OnItemCollected(cell, Track::Special); }

// Grants one prize at most once. All checks come first and return with nothing granted; after them
// the prize is marked in the shown record and the claim set, granted, marked in the stored record
// and sent to the cloud.
void MembershipPassWindow::OnItemCollected(PrizeColItem& cell, Track track) {
    const int row = cell.Index();
    const char* slot = MembershipInfo::SlotName(track);
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    const std::string where = std::to_string(row) + "." + slot;
    // A second press (or a stale cell) must not grant twice: the shown record, the stored one and
    // the claim set all have to agree that the prize is still there.
    if (!IsCollectable(memInfo, row, track, states_, now) ||
        DrembleSnapshotProvider::IsPassRewardClaimed(memInfo.Id, row, slot)) {
        Log::Warning("[MembershipPass] prize " + where + " cannot be collected now; nothing granted");
        cell.ShowCollect(false);
        return;
    }
    // The stored record may have changed since the dialog read it (a cloud copy brings paid
    // time): the flag goes onto a fresh read, never the shown copy saved whole.
    MembershipInfo stored = GetMembershipPass(false);
    // The read above may have rolled over to a new season. The shown prize is still granted and
    // claimed under the old Id, but the new season's record must not get the flag.
    const bool sameSeason = stored.Id == memInfo.Id;
    // A row missing from the stored table is treated like a taken one, and this test also protects
    // the indexing that follows.
    if (sameSeason && (row >= static_cast<int>(stored.Levels->size()) ||
                       MembershipInfo::Prize((*stored.Levels)[static_cast<size_t>(row)], track).Collected)) {
        Log::Warning("[MembershipPass] prize " + where + " was already collected; nothing granted");
        Refresh();
        return;
    }
    const auto prize = MembershipInfo::Prize((*memInfo.Levels)[static_cast<size_t>(row)], track);
    // Tested before anything is marked, so a prize with no receiver stays collectable. An amount
    // of 0 passes, a negative one does not.
    if (!CanGivePrize(prize.Type) || prize.Value < 0) {
        Log::Error("[MembershipPass] prize " + where + " cannot be granted now; it stays to be collected");
        return;
    }

    cell.ShowCollect(false);
    cell.ShowCheckMark(true);
    // The flag and the claim go in before GivePrize, so code that the grant sets off already finds
    // the prize taken.
    MembershipInfo::Prize((*memInfo.Levels)[static_cast<size_t>(row)], track).Collected = true;
    DrembleSnapshotProvider::MarkPassRewardClaimed(memInfo.Id, row, slot);
    GivePrize(prize.Type, prize.Value);
    if (sameSeason) {
        MembershipInfo::Prize((*stored.Levels)[static_cast<size_t>(row)], track).Collected = true;
        SaveMembershipPass(stored);
        // The dialog continues with the newer record, including paid time added since it was
        // opened. The moved-from copy must not be used after this.
        memInfo = std::move(stored);
    }
    DrembleCloudDirty::SaveNow("pass_reward_granted");
    if (MembershipPassButton* button = membershipPassButton.get()) button->Refresh();
    // The cells are rebuilt on the next page activation; until then the two cell calls above show
    // the result.
    shouldRefresh = true;
    // The season ended under the open dialog: its record is gone, show the new one.
    if (!sameSeason) Refresh();
}

// Mirrors the routing in GivePrize: unlimited hearts need the heart producer, other types the
// wallet. A type with a receiver of its own has to be added to both.
bool MembershipPassWindow::CanGivePrize(int32_t type) {
    if (type == 0) return false;
    if (type == static_cast<int32_t>(ResourceType::InfiniteHeart)) {
        if (HeartProducer::Instance()) return true;
        Log::Error("[MembershipPass] no heart producer to grant unlimited hearts with");
        return false;
    }
    if (ResourceManager::Instance()) return true;
    Log::Error("[MembershipPass] no wallet to grant the prize to");
    return false;
}

// Skips receivers that are missing without reporting it, so call CanGivePrize first, as
// OnItemCollected does.
void MembershipPassWindow::GivePrize(int32_t type, int32_t amount) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("claim_achievement_01", 0.05f);
    if (type == static_cast<int32_t>(ResourceType::InfiniteHeart)) {
        if (HeartProducer* hearts = HeartProducer::Instance()) hearts->ActiveInfiniteHeart(amount);
        return;
    }
    // Coins also play the home's earn effect when there is one. The wallet line below is outside
    // these conditions and runs for coins and other wallet types alike.
    if (type == static_cast<int32_t>(ResourceType::Coin))
        if (GameManager* home = GameManager::Instance())
            if (EarnEffect* coins = home->CoinEarnEffect.get()) coins->Earn(amount, 0);
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->IncResourceValue(static_cast<ResourceType>(type), amount);
}

void MembershipPassWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
