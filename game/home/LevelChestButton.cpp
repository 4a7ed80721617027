/*
 * Works out from the wallet's level whether a level chest is waiting, and switches the button
 * between its waiting and its "reach level" look. The state is derived on each call from the
 * current level and one saved number, the index of the last chest opened. Start listens for level
 * changes, and opening a chest saves the new index once its dialog reports being fully shown.
 */
#include "game/home/LevelChestButton.h"

#include "game/home/ChestOpenWindow.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

// Whole division: at 10 levels a chest, level 23 gives index 2. The guard also keeps a count of
// zero from dividing.
int LevelChestButton::ChestIndex() {
    const ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || Game_Config::LevelChest_LevelCount <= 0) return 0;
    return wallet->GetResourceValue(ResourceType::CurrentLevel) / Game_Config::LevelChest_LevelCount;
}

bool LevelChestButton::IsChestWaiting() {
    const int k = ChestIndex();
    return k > 0 && PlayerPrefsHelper::GetInt(Game_Config::LevelChest_LastOpenedKey) < k;
}

std::string LevelChestButton::ReachText() {
    // Names the chest after the current index: at level 23, (2 + 1) * 10 gives 30.
    return "To open reach level " + std::to_string((ChestIndex() + 1) * Game_Config::LevelChest_LevelCount);
}

void LevelChestButton::Start() {
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t) {
            if (type == ResourceType::CurrentLevel) Refresh();
        });
    Refresh();
}

void LevelChestButton::OnDestroy() {
    // The connection is keyed by this button and its handler captures this, so it must end before
    // the button does.
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

void LevelChestButton::Refresh() {
    const bool waiting = IsChestWaiting();
    if (engine::Image* bg = BGImage.get()) bg->sprite = waiting ? ActiveBG : NormalBG;
    if (engine::Animator* animator = chestAnimation.get()) animator->SetBool("Play", waiting);
    if (engine::Label* title = titleText.get()) title->gameObject().SetActive(!waiting);
    if (engine::Label* desc = descText.get()) {
        desc->gameObject().SetActive(!waiting);
        if (!waiting) desc->text = ReachText();
    }
    if (engine::Label* open = openText.get()) open->gameObject().SetActive(waiting);
}

void LevelChestButton::OpenChest() {
    if (ChestOpenWindow::LiveCount() > 0) return;
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return;
    if (!IsChestWaiting()) {
        windows->CreateWindow("LevelChestWindow");
        return;
    }
    // With chest 1 opened last and level 47 reached, k is 4; saving 4 settles chests 2, 3 and 4
    // together.
    const int k = ChestIndex();
    Window* shell = windows->CreateWindow(ChestOpenWindow::kName);
    auto* chest = shell ? dynamic_cast<ChestOpenWindow*>(shell->Content.get()) : nullptr;
    // Nothing has been saved yet, so the chest stays waiting for another tap.
    if (!chest) return;
    chest->ChestType = ChestOpenWindow::ChestTypeEnum::LevelsChest;
    // The index seen at the tap: levels won while the dialog is open wait for the next chest. The
    // mark is bound to the dialog, not to this button: the grant must be recorded even when the
    // home screen goes away first.
    chest->OnShownCompletely.Connect(chest, [self = engine::Ref<LevelChestButton>(this), k] {
        // Saved before Refresh, which reads this key to decide the look.
        PlayerPrefsHelper::SetInt(Game_Config::LevelChest_LastOpenedKey, k);
        if (LevelChestButton* button = self.get()) button->Refresh();
    });
}

}  // namespace Quorvel
