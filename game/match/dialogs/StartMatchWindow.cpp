/*
 * Starts a level from the home scene. Refresh extends the shared tiles with the tool counts,
 * OnStartClicked gathers the chosen boosters and the crown bonus into the static
 * GameMatch::boosters, where they outlast this dialog, and WindowClosed enters the match only if
 * shouldLoadMatch was set before the close.
 */
#include "game/match/dialogs/StartMatchWindow.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {
constexpr int kLastFixedLevel = 600;
}

std::string StartMatchWindow::LevelTitle(int level) {
    // Level 600 still shows its number; 601 is the first to read "Random Level".
    return level <= kLastFixedLevel ? "Level " + std::to_string(level) : "Random Level";
}

// The bonus is cumulative: 2 crowns give a rocket and a bomb, 3 add the disco ball. A count
// outside 1 to 3 gives nothing.
std::vector<ItemType> StartMatchWindow::CrownBonus(int crowns) {
    if (crowns < 1 || crowns > 3) return {};
    std::vector<ItemType> bonus{RandomRocket()};
    if (crowns >= 2) bonus.push_back(ItemType::Bomb);
    if (crowns >= 3) bonus.push_back(ItemType::RandomDiscoBall);
    return bonus;
}

void StartMatchWindow::Refresh() {
    PreLevelBoosterWindow::Refresh();
    const ResourceManager* wallet = ResourceManager::Instance();
    auto show = [wallet](engine::Label* label, ResourceType type) {
        if (label) label->text = std::to_string(wallet ? wallet->GetResourceValue(type) : 0);
    };
    show(HammerCountLabel.get(), ResourceType::Hammer);
    show(BoxingGloveCountLabel.get(), ResourceType::BoxingGlove);
    show(AnvilCountLabel.get(), ResourceType::Anvil);
    show(DiceCountLabel.get(), ResourceType::Dice);
}

void StartMatchWindow::OnStartClicked() {
    if (!Acting()) return;
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(ResourceType::Heart) <= 0) {
        // The refill offer opens over this dialog, which stays; nothing is spent.
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow("RefillHeartWindow");
        return;
    }
    std::vector<ItemType> list = TakeSelectedBoosters();
    // Crowns are only read here, not spent. The bonus is added after the selected pieces without
    // merging, so a selected rocket and 1 crown make two rockets.
    const std::vector<ItemType> bonus = CrownBonus(wallet->GetResourceValue(ResourceType::Crown));
    list.insert(list.end(), bonus.begin(), bonus.end());
    GameMatch::boosters = std::move(list);
    shouldLoadMatch = true;
    if (Window* shell = window.get()) shell->Close();
}

void StartMatchWindow::WindowClosed() {
    if (shouldLoadMatch) GotoMatch();
}

void StartMatchWindow::GotoMatch() {
    // A set hook replaces the whole transition, including the closing of the other windows.
    if (MatchHooks::GotoMatch) {
        MatchHooks::GotoMatch();
        return;
    }
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseAllWindowsAndMenus();
    // The home scene's own switcher: the one that is not already carrying another switch.
    for (GameSceneLoader* loader : engine::World::Current().FindObjectsOfType<GameSceneLoader>()) {
        // Loaders of other scenes and those in the middle of a switch are passed over; the first
        // that remains loads the match, and if none does, only the error below is logged.
        if (loader->isSwitching() || loader->currentSceneName != GameSceneLoader::kHomeSceneName) continue;
        loader->LoadScene("MatchScene");
        return;
    }
    engine::Log::Error("No scene switcher to enter the match with");
}

}  // namespace Quorvel
