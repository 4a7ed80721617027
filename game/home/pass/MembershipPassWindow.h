#pragma once
// "MembershipPassWindow", the weekly pass: seasons of seven days in which every 8 levels won raise
// the pass level by one, and each pass level opens a row of three prizes (free, golden, special).
// The golden and special tracks are bought and run for 30 days across seasons; an active one also
// lowers the match dialogs' coin prices.
//
// The class is both the pass record's keeper (the static interface: season clock, reading and
// rebuilding the record, activation, the count of prizes waiting) and the dialog body that shows
// the running season and collects its prizes. Main thread only.
#include <cstdint>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/home/pass/MembershipInfo.h"
#include "game/shell/AnimatedProgressBox.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class IndexColItem;
class MembershipPassButton;
class PrizeColItem;

class MembershipPassWindow : public WindowContent {
public:
    static constexpr const char* kName = "MembershipPassWindow";
    static constexpr int64_t kSeasonLength = 604'800'000;  // 7 days
    static constexpr int32_t kLevelsPerPassLevel = 8;
    static constexpr float kRowHeight = 200;

    // How a track shows in the dialog: disabled, buyable, running. A prize of a track counts and
    // can be collected only while the track shows Active.
    enum class TrackState { DeActive, NotActive, Active };
    struct TrackStates {
        TrackState free = TrackState::Active;
        TrackState golden = TrackState::NotActive;
        TrackState special = TrackState::NotActive;
        TrackState Of(MembershipInfo::Track track) const;
    };

    // ---- the record ----
    // The first season boundary at or after nowMs: local midnight starting 2020-07-04 in the
    // device's time zone, plus whole weeks.
    static int64_t SeasonResetTimeAt(int64_t nowMs);
    static int64_t GetCurrentSeasonResetTime();
    static MembershipInfo GetMembershipPass(bool forceRecreate);
    // A fresh record for the running season, not stored.
    static MembershipInfo CreateDefaultMembershipInfo();
    static void RestoreClaimedFlags(MembershipInfo& record);
    static void SaveMembershipPass(const MembershipInfo& record);
    static void ActiveGoldenMembershipPass();
    static void ActiveSpecialMembershipPass();
    static int GetAvailableCount();

    // The pass switches: golden and special may run together (M); the free track stays usable
    // beside a paid one (F). A missing entry reads as on, for the dialog and the badge alike.
    static bool MultipleCanBeActive();
    static bool FreeIsAlwaysActive();
    static TrackStates StatesOf(bool goldenActive, bool specialActive, bool multiple, bool freeAlways);
    static TrackStates StatesOf(const MembershipInfo& record, int64_t nowMs, bool multiple, bool freeAlways);
    // Reached row, a track showing Active (a paid one also still running), a prize and not taken.
    static bool IsCollectable(const MembershipInfo& record, int row, MembershipInfo::Track track,
                              const TrackStates& states, int64_t nowMs);

    // Answers the match dialogs' prices, the cloud snapshot's default record and the reward
    // grant's pass activations with this record.
    static void InstallHooks();
    static void UninstallHooks();

    // ---- the dialog ----
    // The open dialog; a handle, so a dialog gone with its scene reads as none.
    static inline engine::Ref<MembershipPassWindow> Instance;

    std::string IndexColPrefab;
    std::string PrizeCol1Prefab;
    std::string PrizeCol2Prefab;
    std::string PrizeCol3Prefab;
    engine::Ref<engine::GameObject> Col1, Col2, Col3, Col4;
    engine::Ref<engine::Label> ReminingTimeText;
    engine::Ref<engine::Label> CurrentLevelText;
    engine::Ref<AnimatedProgressBox> GoalProgress;
    engine::Ref<engine::GameObject> FreeDeActive, FreeActive;
    engine::Ref<engine::GameObject> GoldenDeActive, GoldenNotActive, GoldenActive;
    engine::Ref<engine::GameObject> SpecialDeActive, SpecialNotActive, SpecialActive;
    engine::Ref<MembershipPassButton> membershipPassButton;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::RectTransform> scrollContentContainer;
    MembershipInfo memInfo;
    bool MembershipPass_MultipleCanBeActive = false;
    bool MembershipPass_FreeIsAlwaysActive = true;
    engine::Ref<PrizeColItem> scrollToItem;
    bool shouldRefresh = false;

    void Refresh();
    void OnPageActivated();
    void ScrollTo(int index);
    void ActiveGoldenMembership();
    void ActiveSpecialMembership();
    void OnFreeItemCollected(PrizeColItem& cell);
    void OnGoldenItemCollected(PrizeColItem& cell);
    void OnSpecialItemCollected(PrizeColItem& cell);
    // False (with an error logged, nothing changed) when no object can take the prize.
    static bool CanGivePrize(int32_t type);
    static void GivePrize(int32_t type, int32_t amount);
    void CloseWindow();
    const TrackStates& States() const { return states_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnItemCollected(PrizeColItem& cell, MembershipInfo::Track track);
    engine::Routine Countdown();
    TrackStates states_;
    int64_t lastCountdownRebuild_ = INT64_MIN;
};

}  // namespace Quorvel
