#pragma once
// A home test world for the weekly pass: the home's and the pass's dialogs, a time zone per
// test, the cloud-write gate open with every immediate cloud save recorded, and helpers to set
// the level, store a pass record and read it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../../shell/ShellUiTest.h"
#include "game/home/GameManager.h"
#include "game/home/HomeDialogTemplates.h"
#include "game/home/pass/MembershipInfo.h"
#include "game/home/pass/MembershipPassWindow.h"
#include "game/home/pass/PassDialogTemplates.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::testing {

// Sets TZ for the test's duration.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

using Track = MembershipInfo::Track;
using Prize = MembershipInfo::PrizeInfo;

class PassTest : public ShellUiTest {
protected:
    static constexpr int64_t kDay = 86'400'000;
    static constexpr int64_t kWeek = MembershipPassWindow::kSeasonLength;
    // 2020-07-10 12:00 UTC: the first season ends at 2020-07-11 00:00.
    static constexpr int64_t kMidSeason = 1'594'382'400'000;
    static constexpr int64_t kSeasonEnd = 1'594'425'600'000;

    PassTest() : zone_("UTC") {
        now = kMidSeason;
        GameManager::Arenas.clear();
        HomeDialogTemplates::Register(world->templates());
        MatchDialogTemplates::Register(world->templates());
        PassDialogTemplates::Register(world->templates());
        std::vector<WindowManager::WindowHash> registry = HomeDialogTemplates::HomeRegistry();
        for (const auto& entry : PassDialogTemplates::Registry()) registry.push_back(entry);
        windows = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), registry, 100);
        DrembleCloudDirty::Reset();
        DrembleCloudDirty::SetSdkReady(true);
        CloudDiagnosticsHooks::RecordSaveRequested = [this](const std::string& reason, const std::string& mode) {
            if (mode == "immediate") saveNow.push_back(reason);
        };
    }
    ~PassTest() override {
        world.reset();
        GameManager::Arenas.clear();
        CloudDiagnosticsHooks::RecordSaveRequested = nullptr;
        DrembleCloudDirty::Reset();
        MembershipPassWindow::UninstallHooks();
    }

    // Twenty rows: free coins 100 x (row + 1), golden 2 hammers, special one hour of unlimited
    // hearts; the free cell of row 5 is empty.
    static std::string TemplateText(int rows = 20) {
        MembershipInfo t;
        t.Levels.emplace();
        for (int i = 0; i < rows; ++i) {
            MembershipInfo::LevelInfo row;
            row.Free = {i == 5 ? 0 : static_cast<int32_t>(ResourceType::Coin), 100 * (i + 1), false};
            row.Golden = {static_cast<int32_t>(ResourceType::Hammer), 2, false};
            row.Special = {static_cast<int32_t>(ResourceType::InfiniteHeart), 3'600'000, false};
            t.Levels->push_back(row);
        }
        return t.ToJsonText();
    }

    // The home controller (with the wallet at `level`) and the heart producer, past their first frame.
    GameManager& PlaceHome(int level, std::string templateText = TemplateText()) {
        engine::GameObject& go = world->CreateObject("GameManager");
        go.SetActive(false);
        auto& home = go.AddComponent<GameManager>();
        home.arenasAsset = R"([{"Name":"A","Arena":1,"StartLevel":1,"EndLevel":100000}])";
        home.membershipPassInfoText = std::move(templateText);
        go.SetActive(true);
        Place<HeartProducer>("HeartProducer");
        Step();
        wallet = ResourceManager::Instance();
        SetLevel(level);
        return home;
    }
    void SetLevel(int level) { wallet->SetResourceValue(ResourceType::CurrentLevel, level); }

    static void StoreRecord(const MembershipInfo& record) {
        PlayerPrefsHelper::SetString(Game_Config::MembershipPassKey, record.ToJsonText());
    }
    static std::optional<MembershipInfo> StoredRecord() {
        if (!PlayerPrefsHelper::HasKey(Game_Config::MembershipPassKey)) return std::nullopt;
        return MembershipInfo::Parse(PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey));
    }
    static std::string StoredText() { return PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey); }
    // A record of the running season as the home would have stored it, started at `startedGoal`.
    MembershipInfo SeasonRecord(int startedGoal) {
        MembershipInfo r = *MembershipInfo::Parse(TemplateText());
        r.Id = r.ResetTime = kSeasonEnd;
        r.StartedGoal = startedGoal;
        return r;
    }
    static void SetSwitches(int multiple, int freeAlways) {
        engine::PreferenceStore::Current().SetInt(Game_Config::MembershipPass_MultipleCanBeActiveKey, multiple);
        engine::PreferenceStore::Current().SetInt(Game_Config::MembershipPass_FreeIsAlwaysActiveKey, freeAlways);
    }
    int Amount(ResourceType type) const { return wallet->GetResourceValue(type); }

    ScopedTimeZone zone_;
    WindowManager* windows = nullptr;
    ResourceManager* wallet = nullptr;
    std::vector<std::string> saveNow;
};

}  // namespace Quorvel::testing
