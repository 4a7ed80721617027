/*
 * Carries a retry from the start tap to the next scene. OnStartClicked checks the hearts, moves
 * the selected boosters into GameMatch::boosters and sets shouldLoadMatch; WindowClosed later
 * reads that flag to choose between the match loader and the home scene, so the flag has to be set
 * before Close is called.
 */
#include "game/match/dialogs/MatchTryAgainWindow.h"

#include "engine/platform/Log.h"
#include "game/match/GameMatch.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

std::string MatchTryAgainWindow::LevelTitle(int level) {
    return level <= 600 ? "Level  " + std::to_string(level) : "Random Level";
}

void MatchTryAgainWindow::OnStartClicked() {
    if (!Acting()) return;
    // Has to come before the heart check, which would otherwise read an outdated count.
    if (HeartProducer* hearts = HeartProducer::Instance()) hearts->Refresh();
    const ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(ResourceType::Heart) <= 0) {
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow("RefillHeartWindow");
        return;
    }
    // Reached only past the heart check, so a refused start spends no boosters. With nothing
    // selected the list becomes empty.
    GameMatch::boosters = TakeSelectedBoosters();
    shouldLoadMatch = true;
    if (Window* shell = window.get()) shell->Close();
}

void MatchTryAgainWindow::WindowClosed() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseAllWindowsAndMenus();
    if (shouldLoadMatch) {
        // A fresh match scene: it takes another heart and starts the moves ladder again.
        SceneLoader::LoadScene("MatchLoader");
        return;
    }
    GameMatch* match = GameMatch::Instance();
    if (GameSceneLoader* loader = match ? match->gameSceneLoader.get() : nullptr) {
        loader->LoadScene(GameSceneLoader::kHomeSceneName);
        return;
    }
    engine::Log::Error("No scene switcher to leave the match with");
}

}  // namespace Quorvel
