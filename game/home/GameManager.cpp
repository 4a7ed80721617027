/*
 * Runs the home scene: it answers the menu buttons and the back key, starts the match and keeps
 * the player's arena up to date. Awake prepares the wallet, the arena table and the hooks through
 * which other modules call in; Start then opens the main page, loads the settings and starts the
 * music. Page changes go through the status and the scroller, dialogs through the WindowManager.
 * OnDestroy withdraws the hooks that need a living home.
 */
#include "game/home/GameManager.h"

#include <string>

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Input.h"
#include "game/board/BoardHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/home/HomeHooks.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/periphery/SettingsWindow.h"
#include "game/home/QuitWindow.h"
#include "game/home/pass/MembershipPassWindow.h"
#include "game/match/MatchHooks.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SoundManager.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

void GameManager::GameStatus(GameStatusEnum status) {
    if (_GameStatus != status) _GameStatus = status;
}

void GameManager::Awake() {
    // The wallet reads or creates its stored amounts as it wakes; a cloud restore that ran before
    // the home relies on it not existing until here.
    if (!ResourceManager::Instance()) gameObject().scene()->CreateObject("Resource Manager").AddComponent<ResourceManager>();
    // Registered before the hooks go in, because they find the home through Instance() when they
    // are called.
    InitSignleton(this);
    // Rows that are already present win; the asset is parsed only for an empty table.
    if (Arenas.empty()) Arenas = ParseArenas(arenasAsset);
    InstallHooks();
}

void GameManager::Start() {
    if (HomeShopHooks::WaitForSdkReadyAndNotify) HomeShopHooks::WaitForSdkReadyAndNotify();
    SceneLoader::Preload();
    MainMenu();
    SettingsWindow::LoadConfigs();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(kMusicName, 0);
    // The home's elements take game-world positions, so the reward fly-ins and the particle
    // bursts placed among them share one space with them.
    if (engine::Canvas* root = canvas.get()) root->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    RefreshNotifications();
}

void GameManager::RefreshNotifications() {
    if (HomeShopHooks::RefreshNotifications) HomeShopHooks::RefreshNotifications();
}

void GameManager::Update() {
    // Back is handled one layer at a time. An open shop panel takes the press first; otherwise a
    // page other than the main one leads to the main menu, and only there does the press reach
    // QuitGame.
    if (!engine::Input::GetBackKeyDown()) return;
    if (HomeShopHooks::HideShopPanelIfShown && HomeShopHooks::HideShopPanelIfShown()) return;
    if (_GameStatus == GameStatusEnum::InMainMenu) QuitGame();
    else MainMenu();
}

void GameManager::OnDestroy() {
    // A second home that is not the registered instance must leave without touching anything, or
    // it would remove the hooks of the one still in use.
    if (!IsRegisteredInstance()) return;
    ClearHooks();
    ClearSignleton();
}

void GameManager::InstallHooks() {
    // The result tells the caller whether a home was there to do the refresh. The home is looked
    // up on each call, so the hook holds no pointer that could go stale.
    HomeControllerHooks::RefershArena = [] {
        GameManager* home = Instance();
        if (!home) return false;
        home->RefershArena();
        return true;
    };
    MatchHooks::GotoMatch = [] {
        if (GameManager* home = Instance()) home->GotoMatch();
    };
    BoardHooks::GetLevelOverrideFromConfig = &GameManager::GetLevelOverrideFromConfig;
    BoardHooks::GetLevelMovesCountOverrideFromConfig = &GameManager::GetLevelMovesCountOverrideFromConfig;
}

void GameManager::ClearHooks() {
    // The switch into the match destroys the home after asking for the arena; the match reads the
    // overrides while the home is gone, and they are identities, so they stay installed.
    HomeControllerHooks::RefershArena = nullptr;
    MatchHooks::GotoMatch = nullptr;
}

void GameManager::MainMenu() {
    // The status changes together with the page, since Update relies on it to decide what the back
    // key does.
    GameStatus(GameStatusEnum::InMainMenu);
    if (engine::SnapScroller* pages = horizontalScrollSnap.get()) pages->GoToScreen(kMainMenuScreen);
}

void GameManager::Shop() {
    GameStatus(GameStatusEnum::InShop);
    if (engine::SnapScroller* pages = horizontalScrollSnap.get()) pages->GoToScreen(kShopScreen);
}

void GameManager::Settings() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(SettingsWindow::kName);
}

void GameManager::PlayCurrentLevel() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(MatchDialogTemplates::kStartMatchWindow);
}

void GameManager::GotoMatch() {
    // Open windows and menus are closed before the scene switch is requested, even if it then
    // turns out that there is no loader.
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseAllWindowsAndMenus();
    GameSceneLoader* loader = gameSceneLoader.get();
    if (!loader) {
        engine::Log::Error("No scene switcher to enter the match with");
        return;
    }
    // A second request while the switch runs would start the match twice.
    if (!loader->isSwitching()) loader->LoadScene(MatchSceneName);
}

void GameManager::MembershipPass() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(MembershipPassWindow::kName);
}

void GameManager::QuitGame() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return;
    // With a window open, this closes the top one instead of asking to quit; the quit dialog
    // appears only when nothing is shown.
    if (windows->isAnyWindowShown()) windows->CloseTopWindow();
    else windows->CreateWindow(QuitWindow::kName);
}

void GameManager::RestartGame() {
    if (HomeShopHooks::CancelAllNotifications) HomeShopHooks::CancelAllNotifications();
    HomePlayButton::Init();
    StarChestButton::Init();
    // The persistent services stay; the splash scene holds only its transition, so nothing is
    // made twice.
    engine::World::Current().scenes().LoadScene(kStartSceneName, engine::LoadSceneMode::Single);
}

// Stores the arena of the first row whose level range holds the current level, both ends included.
// With rows 1 to 10 for arena 1 and 11 to 20 for arena 2, level 11 gives arena 2. If no row fits,
// the stored arena stays as it is.
void GameManager::RefershArena() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    const int level = wallet->GetResourceValue(ResourceType::CurrentLevel);
    for (const ArenaInfo& row : Arenas) {
        if (row.StartLevel <= level && level <= row.EndLevel) {
            wallet->SetResourceValue(ResourceType::CurrentArena, row.Arena);
            return;
        }
    }
}

// Reads the arena table leniently: unusable text gives an empty list, while a bad row is logged
// and dropped so that the other rows survive. Rows keep their order in the text, which matters
// because RefershArena takes the first match.
std::vector<GameManager::ArenaInfo> GameManager::ParseArenas(std::string_view text) {
    std::vector<ArenaInfo> rows;
    // Empty text counts as having no table and is not logged as an error.
    if (text.empty()) return rows;
    std::string error;
    std::optional<engine::codec::Json> json = engine::codec::ParseJson(text, &error);
    if (!json || !json->is_array()) {
        // The parser's message is used only when parsing failed; JSON that parsed but is not an
        // array is reported as "wrong type".
        engine::Log::Error("The arena table is not a JSON array: " + (json ? std::string("wrong type") : error));
        return rows;
    }
    for (size_t i = 0; i < json->size(); ++i) {
        const engine::codec::Json& entry = (*json)[i];
        if (!entry.is_object()) {
            engine::Log::Error("Arena row " + std::to_string(i) + " is not an object; left out");
            continue;
        }
        ArenaInfo row;
        // A field that cannot be read keeps the default from ArenaInfo, and the completed row must
        // still pass the check below.
        row.Name = engine::codec::ReadString(entry, "Name").value_or(row.Name);
        row.Arena = engine::codec::ReadInt32(entry, "Arena").value_or(row.Arena);
        row.StartLevel = engine::codec::ReadInt32(entry, "StartLevel").value_or(row.StartLevel);
        row.EndLevel = engine::codec::ReadInt32(entry, "EndLevel").value_or(row.EndLevel);
        // Equal ends are allowed, so 5 to 5 is a row for one level, while 6 to 5 could never match
        // and is left out.
        if (row.Arena < 1 || row.StartLevel > row.EndLevel) {
            engine::Log::Error("Arena row " + std::to_string(i) + " has an arena below 1 or an empty level range; left out");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Quorvel
