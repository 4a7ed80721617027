#pragma once
// The match controller's test world: the tools' world plus what the controller talks to, the
// scene's dialogs, the bars, the star bar, the backdrop, the lock screen, recorded sounds and a
// fixed wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "game/board/BoardHooks.h"
#include "game/match/GameMatch.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/match/display/MatchDisplayBuilder.h"
#include "game/match/display/MatchBar.h"
#include "game/match/display/StarProgressBar.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"
#include "tools/ToolTestSupport.h"

namespace Quorvel::testing {

inline constexpr int64_t kNow = 1'700'000'000'000;

// A piece that keeps reporting work the end of the level must wait for, until told otherwise.
class BusyPiece : public Item {
public:
    bool busy = true;
    bool HasPendingToEndGame() const override { return busy; }
};

class GameMatchTest : public ToolTest {
public:
    GameMatchTest() {
        engine::WallClock::SetFixed(kNow);
        ShellTemplates::Register(world->templates());
        MatchDialogTemplates::Register(world->templates());
        MatchDisplay::RegisterTemplates(world->templates());
        windows = &ShellTemplates::BuildDialogLayer(world->CreateObject("WindowManager"),
                                                    MatchDialogTemplates::MatchRegistry(), 100);
        windows->onWindowOpened.Connect(windows, [this](Window* w) { opened.push_back(w->windowName); });

        engine::GameObject& bars = world->CreateObject("Bars");
        topBar = &bars.AddComponent<MatchTopBar>();
        bottomBar = &bars.AddComponent<MatchBottomBar>();
        starBar = &bars.AddComponent<StarProgressBar>();
        backdrop = &world->CreateObject("Backdrop").AddComponent<engine::SpriteRenderer>();
        lockScreen = &world->CreateObject("LockScreen");
        lockScreen->SetActive(false);
        audio = &InstallSound();
    }
    ~GameMatchTest() override {
        world.reset();
        engine::WallClock::ResetToSystem();
        BoardHooks::IsMatchStarted = nullptr;
        GameMatch::lastCrown = 0;
        GameMatch::heartTaken = false;
    }

    // The match with the fixture's scene references, started on `levelText`.
    // What the tools' StartMatch does, with the scene references set before the controller's
    // first frame.
    void Start(const std::string& levelText = PairLevel()) {
        if (!buttons.hammer) buttons = MatchToolTemplates::BuildButtonBar(*bar);
        auto json = engine::codec::ParseJson(levelText);
        ASSERT_TRUE(json.has_value());
        GameMatch::LevelsInfo = {*json};
        engine::GameObject& go = world->CreateObject("GameMatch");
        go.SetActive(false);
        match = &go.AddComponent<GameMatch>();
        match->itemGrid = grid;
        match->camera = camera;
        match->ToolsInfo = MatchToolTemplates::ToolsInfo(buttons);
        match->topBar = topBar;
        match->starProgressBar = starBar;
        match->bottomBar = bottomBar;
        match->bgImage = backdrop;
        match->lockScreenObject = lockScreen;
        go.SetActive(true);
        Frame();
        Frame();
    }

    int Opened(const std::string& name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count_if(audio->plays().begin(), audio->plays().end(),
                                              [&](const engine::AudioPlay& p) { return p.clip == clip; }));
    }
    bool MusicIsPlaying() const { return audio->IsMusicPlaying(); }

    WindowManager* windows = nullptr;
    std::vector<std::string> opened;
    MatchTopBar* topBar = nullptr;
    MatchBottomBar* bottomBar = nullptr;
    StarProgressBar* starBar = nullptr;
    engine::SpriteRenderer* backdrop = nullptr;
    engine::GameObject* lockScreen = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace Quorvel::testing
