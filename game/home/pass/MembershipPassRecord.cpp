// The weekly pass record's static interface of MembershipPassWindow: the season clock, reading and
// rebuilding the record, activation of the paid tracks and the count of prizes waiting.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/home/GameManager.h"
#include "game/home/pass/MembershipPassWindow.h"
#include "game/match/MatchHooks.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/MembershipPassHooks.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {

using engine::Log;
using Track = MembershipInfo::Track;

namespace {

// The loops that reset, restore and count prizes all walk this list, so a new track has to be
// added here or its flags would be left out of them.
constexpr Track kTracks[] = {Track::Free, Track::Golden, Track::Special};

// The level the season counts from. Without a wallet object (a cloud restore at start-up runs
// before the home makes it) the stored wallet record is read: its level has just been restored,
// and a season counted from 0 would open every row of the season at once.
int32_t CurrentWalletLevel() {
    if (ResourceManager* wallet = ResourceManager::Instance()) return wallet->GetResourceValue(ResourceType::CurrentLevel);
    const std::string text = PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey);
    if (text.empty()) return 0;
    auto record = engine::codec::ParseJson(text);
    // An unreadable wallet record, or one without a level entry, counts as level 0.
    if (!record) return 0;
    return engine::codec::ReadInt32(*record, ResourceTypeName(ResourceType::CurrentLevel)).value_or(0);
}

// The home scene's default record, when the home controller holds one that reads.
std::optional<MembershipInfo> TemplateRecord() {
    // There may be no home controller yet, for example during a restore at start-up. The empty
    // result makes GetMembershipPass and CreateDefaultMembershipInfo fall back to a record without
    // rows.
    GameManager* home = GameManager::Instance();
    if (!home || home->membershipPassInfoText.empty()) return std::nullopt;
    std::string error;
    auto record = MembershipInfo::Parse(home->membershipPassInfoText, &error);
    if (!record) Log::Error("[MembershipPass] the default pass record does not read: " + error);
    return record;
}

// Stops at the largest int64 instead of overflowing: with a 5 below the maximum and b 10, the
// result is the maximum. Only a positive b is checked.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    return a + b;
}

// Extends one paid track; the member pointer picks which end time is moved. The steps are ordered:
// the record is saved before the cloud save and before the open dialog refreshes, because Refresh
// reads the stored record again.
void Activate(int64_t MembershipInfo::*field, int64_t duration, const char* reason) {
    MembershipInfo record = MembershipPassWindow::GetMembershipPass(false);
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    // Time is added to whichever is later, now or the current end. With 10 days left, a 30-day
    // purchase gives 40 days; after expiry it gives 30 days from now.
    record.*field = SaturatingAdd(std::max(now, record.*field), duration);
    MembershipPassWindow::SaveMembershipPass(record);
    DrembleCloudDirty::SaveNow(reason);
    if (MembershipPassWindow* open = MembershipPassWindow::Instance.get()) open->Refresh();
}

}  // namespace

// A value other than Golden or Special reads the free track's state.
MembershipPassWindow::TrackState MembershipPassWindow::TrackStates::Of(Track track) const {
    return track == Track::Golden ? golden : track == Track::Special ? special : free;
}

// Times at or before the anchor give the anchor itself. Later times are rounded up to a whole
// number of weeks, so the result can equal nowMs but is never before it.
int64_t MembershipPassWindow::SeasonResetTimeAt(int64_t nowMs) {
    const int64_t anchor = SharedFunc::GetUnixTimestampMillis(DateTime{2020, 7, 4, 0, 0, 0, 0, DateTimeKind::Unspecified});
    if (nowMs <= anchor) return anchor;
    // Adding kSeasonLength - 1 makes the integer division round up. One millisecond after the
    // anchor gives 1 week; exactly one week after it also gives 1, so the boundary instant still
    // belongs to the season that ends there.
    const int64_t weeks = (nowMs - anchor + kSeasonLength - 1) / kSeasonLength;
    return anchor + weeks * kSeasonLength;
}

int64_t MembershipPassWindow::GetCurrentSeasonResetTime() {
    return SeasonResetTimeAt(SharedFunc::GetCurrentUnixTimestampMillis());
}

// Keeps the stored record if it belongs to the running season, and otherwise builds a new one from
// the home's template. Either way the season times, the progress and the claimed flags are then
// worked out again, so callers get current values even from an old copy. It can write to the
// preferences, so it is not a pure read.
MembershipInfo MembershipPassWindow::GetMembershipPass(bool forceRecreate) {
    const int64_t end = GetCurrentSeasonResetTime();
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();

    // Stays empty when nothing is stored or the text does not parse. The paid end times then start
    // from 0 in the rebuild below.
    std::optional<MembershipInfo> stored;
    if (PlayerPrefsHelper::HasKey(Game_Config::MembershipPassKey)) {
        std::string error;
        std::vector<std::string> warnings;
        stored = MembershipInfo::Parse(PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey), &error, &warnings);
        if (!stored) Log::Warning("[MembershipPass] the stored pass record does not read and is made afresh: " + error);
        for (const std::string& field : warnings)
            Log::Warning("[MembershipPass] the stored pass record's field " + field + " has the wrong type; default kept");
    }

    const std::optional<MembershipInfo> fromTemplate = TemplateRecord();
    bool write = false;
    MembershipInfo record;
    // Id holds the season's end time, so an equal Id means the same season. The last test fails
    // exactly on the boundary, where Id can still match but no time is left, and the record is
    // rebuilt.
    if (!forceRecreate && stored && stored->Id == end && end - now > 0) {
        record = *stored;
    } else {
        if (fromTemplate) {
            record = *fromTemplate;
        } else {
            // The row list has to exist, even empty, because the reset loop below dereferences it.
            record = MembershipInfo{};
            record.Levels.emplace();
        }
        // The paid tracks outlive the season.
        record.GoldenActiveUntil = stored ? stored->GoldenActiveUntil : 0;
        record.SpecialActiveUntil = stored ? stored->SpecialActiveUntil : 0;
        // Progress is counted from the wallet level at the moment of the rebuild, so a new season
        // opens with CurrentGoal at 0.
        record.StartedGoal = CurrentWalletLevel();
        for (auto& row : *record.Levels)
            for (Track track : kTracks) MembershipInfo::Prize(row, track).Collected = false;
        write = true;
    }

    // Covers a record of the running season that was stored without rows, perhaps before a
    // template was at hand. Clearing the flags here loses no claims: RestoreClaimedFlags sets them
    // again from the claim set further down.
    if ((!record.Levels || record.Levels->empty()) && fromTemplate && fromTemplate->Levels &&
        !fromTemplate->Levels->empty()) {
        record.Levels = fromTemplate->Levels;
        for (auto& row : *record.Levels)
            for (Track track : kTracks) MembershipInfo::Prize(row, track).Collected = false;
        Log::Warning("[MembershipPass] 检测到空奖励表，已从本地模板恢复奖励数据");
        write = true;
    }
    // From here on Levels holds a value, possibly an empty list. Refresh, GetAvailableCount and
    // OnItemCollected rely on this and dereference it unchecked.
    if (!record.Levels) record.Levels.emplace();

    // Has to come before CurrentGoal is worked out, since a negative start would add levels that
    // were not won.
    record.StartedGoal = std::max(0, record.StartedGoal);
    record.Id = end;
    // The time left is added to a second clock reading, so ResetTime can lie a few milliseconds
    // after Id. Compare seasons by Id, not by ResetTime.
    record.ResetTime = SharedFunc::GetCurrentUnixTimestampMillis() + (end - now);
    // The level can fall below the season's start (a cloud copy, the level picker); levels won
    // never go below 0.
    record.CurrentGoal = std::max(0, CurrentWalletLevel() - record.StartedGoal);
    // Integer division drops the unfinished part: 19 levels won give pass level 2, and the dialog
    // shows the remaining 3 on its progress bar.
    record.CurrentLevel = record.CurrentGoal / kLevelsPerPassLevel;

    // Runs once the rows are settled, so kept, rebuilt and template-restored rows all pass through
    // the updater. Rows are addressed by their zero-based index.
    if (QuorvelGameConfigUpdater* remote = QuorvelGameConfigUpdater::Instance()) {
        auto& rows = *record.Levels;
        for (size_t i = 0; i < rows.size(); ++i)
            remote->GetMembershipPrize_Free(static_cast<int32_t>(i), rows[i].Free.Type, rows[i].Free.Value);
        for (size_t i = 0; i < rows.size(); ++i)
            remote->GetMembershipPrize_Golden(static_cast<int32_t>(i), rows[i].Golden.Type, rows[i].Golden.Value);
        for (size_t i = 0; i < rows.size(); ++i)
            remote->GetMembershipPrize_Special(static_cast<int32_t>(i), rows[i].Special.Type, rows[i].Special.Value);
    }

    // Needs the Id set above, because the claim keys are composed from it, and comes before the
    // save so that a rebuilt record is stored with its claims.
    RestoreClaimedFlags(record);
    // A record that was merely read is not written back; its derived fields are worked out again
    // on the next call.
    if (write) SaveMembershipPass(record);
    return record;
}

// Unlike GetMembershipPass, this ignores the stored record and the claim set. Only the rows are
// taken from the template; fields not set here, the paid end times among them, keep their
// MembershipInfo defaults.
MembershipInfo MembershipPassWindow::CreateDefaultMembershipInfo() {
    MembershipInfo record;
    record.Id = record.ResetTime = GetCurrentSeasonResetTime();
    const std::optional<MembershipInfo> fromTemplate = TemplateRecord();
    record.Levels = fromTemplate && fromTemplate->Levels ? *fromTemplate->Levels : std::vector<MembershipInfo::LevelInfo>{};
    for (auto& row : *record.Levels)
        for (Track track : kTracks) MembershipInfo::Prize(row, track).Collected = false;
    record.StartedGoal = std::max(0, CurrentWalletLevel());
    return record;
}

// Only sets flags and never clears one, so a prize already marked in the record stays taken even
// if the claim set lacks it. A key joins the season Id, the row index and the track's slot name;
// claims of other seasons therefore do not match.
void MembershipPassWindow::RestoreClaimedFlags(MembershipInfo& record) {
    if (!record.Levels || record.Levels->empty()) return;
    const std::set<std::string> claimed = DrembleSnapshotProvider::ReadPassClaimSet();
    if (claimed.empty()) return;
    auto& rows = *record.Levels;
    for (size_t i = 0; i < rows.size(); ++i)
        for (Track track : kTracks) {
            auto& prize = MembershipInfo::Prize(rows[i], track);
            if (!prize.Collected &&
                claimed.contains(DrembleSnapshotProvider::ComposePassClaimKey(record.Id, static_cast<int32_t>(i),
                                                                              MembershipInfo::SlotName(track))))
                prize.Collected = true;
        }
}

// Replaces the whole stored record. Callers should change a fresh GetMembershipPass result, or an
// older copy would overwrite newer paid time or flags.
void MembershipPassWindow::SaveMembershipPass(const MembershipInfo& record) {
    PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, record.ToJsonText());
    PlayerPrefsHelper::Save();
}

void MembershipPassWindow::ActiveGoldenMembershipPass() {
    Activate(&MembershipInfo::GoldenActiveUntil, Game_Config::GoldenMembershipPassDuration, "membership_golden_activated");
}

void MembershipPassWindow::ActiveSpecialMembershipPass() {
    Activate(&MembershipInfo::SpecialActiveUntil, Game_Config::SpecialMembershipPassDuration,
             "membership_special_activated");
}

// A stored value of 0 or below switches this off; FreeIsAlwaysActive reads its entry the same way.
bool MembershipPassWindow::MultipleCanBeActive() {
    return engine::PreferenceStore::Current().GetInt(Game_Config::MembershipPass_MultipleCanBeActiveKey, 1) > 0;
}

bool MembershipPassWindow::FreeIsAlwaysActive() {
    return engine::PreferenceStore::Current().GetInt(Game_Config::MembershipPass_FreeIsAlwaysActiveKey, 1) > 0;
}

// Turns the two running flags and the two switches into what the dialog shows. If both paid tracks
// run while multiple is off, golden wins: golden shows Active and special DeActive.
MembershipPassWindow::TrackStates MembershipPassWindow::StatesOf(bool golden, bool special, bool multiple,
                                                                 bool freeAlways) {
    TrackStates s;
    // Golden is disabled only when special runs alone and the two may not run together; otherwise
    // a golden pass that is not running can be bought.
    s.golden = golden ? TrackState::Active : special && !multiple ? TrackState::DeActive : TrackState::NotActive;
    s.special = golden && !multiple ? TrackState::DeActive : special ? TrackState::Active : TrackState::NotActive;
    const bool paidShowsActive = s.golden == TrackState::Active || s.special == TrackState::Active;
    // Free gets either Active or DeActive, never NotActive, as there is nothing to buy. It is
    // switched off only when a paid track shows Active and freeAlways is off.
    s.free = freeAlways || !paidShowsActive ? TrackState::Active : TrackState::DeActive;
    return s;
}

MembershipPassWindow::TrackStates MembershipPassWindow::StatesOf(const MembershipInfo& record, int64_t nowMs,
                                                                 bool multiple, bool freeAlways) {
    // The end time is inclusive: a pass still runs in the millisecond equal to its end.
    // IsCollectable tests for less than nowMs and so agrees.
    return StatesOf(record.GoldenActiveUntil >= nowMs, record.SpecialActiveUntil >= nowMs, multiple, freeAlways);
}

// The single rule for what can be taken, used by both the badge count and the collect handler.
// Rows are zero-based, so pass level 2 opens rows 0 and 1.
bool MembershipPassWindow::IsCollectable(const MembershipInfo& record, int row, Track track, const TrackStates& states,
                                         int64_t nowMs) {
    // The pass level has no upper bound: only rows that exist are reached.
    if (!record.Levels || row < 0 || row >= static_cast<int>(record.Levels->size()) || row >= record.CurrentLevel)
        return false;
    if (states.Of(track) != TrackState::Active) return false;
    // The states may be older than nowMs, since the dialog keeps those of its last Refresh. The
    // end time is therefore tested again, and a pass that ran out while the dialog was open no
    // longer pays.
    if (track == Track::Golden && record.GoldenActiveUntil < nowMs) return false;
    if (track == Track::Special && record.SpecialActiveUntil < nowMs) return false;
    const auto& prize = MembershipInfo::Prize((*record.Levels)[static_cast<size_t>(row)], track);
    // Type 0 marks an empty slot, which is neither counted nor collected.
    return prize.Type != 0 && !prize.Collected;
}

// Uses one clock reading for the states and the prize tests, so a pass cannot expire halfway
// through the count.
int MembershipPassWindow::GetAvailableCount() {
    const MembershipInfo record = GetMembershipPass(false);
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    const TrackStates states = StatesOf(record, now, MultipleCanBeActive(), FreeIsAlwaysActive());
    // The pass level can exceed the table: level 25 with 20 rows visits 20.
    const int rows = std::min(record.CurrentLevel, static_cast<int>(record.Levels->size()));
    int count = 0;
    for (int i = 0; i < rows; ++i)
        for (Track track : kTracks)
            if (IsCollectable(record, i, track, states, now)) ++count;
    return count;
}

// The hooks read the record when they are called, so purchases and season changes show without
// installing them again.
void MembershipPassWindow::InstallHooks() {
    MatchHooks::GetMembershipPass = []() -> std::optional<MembershipPassDiscounts> {
        const MembershipInfo r = GetMembershipPass(false);
        // The values are given by position, so their order must follow the fields of
        // MembershipPassDiscounts.
        return MembershipPassDiscounts{r.GoldenActiveUntil,
                                       r.SpecialActiveUntil,
                                       r.GoldenPassDiscountPercent_Help,
                                       r.SpecialPassDiscountPercent_Help,
                                       r.GoldenPassDiscountPercent_Booster,
                                       r.SpecialPassDiscountPercent_Booster,
                                       r.GoldenPassDiscountPercent_ExtraMove,
                                       r.SpecialPassDiscountPercent_ExtraMove};
    };
    MembershipPassHooks::CreateDefaultMembershipInfo = [] { return CreateDefaultMembershipInfo().ToJsonText(); };
    SdkHostHooks::ActivateGoldenPass = &ActiveGoldenMembershipPass;
    SdkHostHooks::ActivateSpecialPass = &ActiveSpecialMembershipPass;
}

// Must clear each hook that InstallHooks sets; a hook added there needs its line here too.
void MembershipPassWindow::UninstallHooks() {
    MatchHooks::GetMembershipPass = nullptr;
    MembershipPassHooks::CreateDefaultMembershipInfo = nullptr;
    SdkHostHooks::ActivateGoldenPass = nullptr;
    SdkHostHooks::ActivateSpecialPass = nullptr;
}

}  // namespace Quorvel
