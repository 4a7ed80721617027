/*
 * Keeps the booster tiles in step with the wallet and turns the selection into board pieces. A tap
 * only flips a flag; stock is spent later, when a derived dialog calls TakeSelectedBoosters. Start
 * subscribes to wallet changes, so a purchase or a loss made elsewhere redraws the tiles through
 * Refresh, which is virtual and also reaches the overrides of derived dialogs.
 */
#include "game/match/dialogs/PreLevelBoosterWindow.h"

#include "game/board/BoardRandom.h"
#include "game/match/dialogs/BuyHelpWindow.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

ItemType PreLevelBoosterWindow::RandomRocket() {
    return BoardRandom::Range(0, 2) == 1 ? ItemType::VerticalRocket : ItemType::HorizontalRocket;
}

void PreLevelBoosterWindow::Start() {
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType, int32_t) { Refresh(); });
    // The subscription reports later changes only, so the first drawing is done here, even without
    // a wallet.
    Refresh();
}

void PreLevelBoosterWindow::Refresh() {
    RefreshTile(ResourceType::Missle, MissleSelected, MissleCountLabel.get(), MissleCountBG.get(), MissleBG.get(),
                MissleCheckMark.get());
    RefreshTile(ResourceType::Bomb, BombSelected, BombCountLabel.get(), BombCountBG.get(), BombBG.get(),
                BombCheckMark.get());
    RefreshTile(ResourceType::DiscoBall, DiscoBallSelected, DiscoBallCountLabel.get(), DiscoBallCountBG.get(),
                DiscoBallBG.get(), DiscoBallCheckMark.get());
    const ResourceManager* wallet = ResourceManager::Instance();
    if (engine::Label* title = TitleLabel.get())
        title->text = Title(wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0);
}

void PreLevelBoosterWindow::RefreshTile(ResourceType type, bool& selected, engine::Label* count, engine::Image* badge,
                                        engine::Image* tile, engine::GameObject* check) {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int n = wallet ? wallet->GetResourceValue(type) : 0;
    // Comes first because the tile picture and the check mark below use the flag. A selected tile
    // whose stock falls to 0 is deselected, shows "0" with the inactive pictures and loses its
    // check mark. The flag is a reference, so the dialog's own selection changes too.
    if (n < 1) selected = false;
    if (badge) badge->sprite = n >= 1 ? CountActiveBG : CountDeactiveBG;
    if (count) count->text = n < 1 ? "0" : std::to_string(n);
    if (tile) tile->sprite = n < 1 ? ItemDeactiveBG : selected ? ItemSelectedBG : ItemNormalBG;
    if (check) check->SetActive(selected);
}

void PreLevelBoosterWindow::OnBoosterClicked(ResourceType type, bool& selected) {
    if (!Acting()) return;
    const ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(type) <= 0) {
        // The selection is left as it was: buying the booster does not select it, and the player
        // has to tap again.
        BuyHelpWindow::Open(type);
        return;
    }
    selected = !selected;
    Refresh();
}

std::vector<ItemType> PreLevelBoosterWindow::TakeSelectedBoosters() {
    std::vector<ItemType> list;
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return list;
    // The flag is tested before the wallet is charged, so a redraw that clears it when the last
    // one is spent cannot lose the piece being taken. The charge must also succeed before the
    // piece is listed.
    if (MissleSelected && wallet->DecResourceValue(ResourceType::Missle, 1)) list.push_back(RandomRocket());
    if (BombSelected && wallet->DecResourceValue(ResourceType::Bomb, 1)) list.push_back(ItemType::Bomb);
    if (DiscoBallSelected && wallet->DecResourceValue(ResourceType::DiscoBall, 1)) list.push_back(ItemType::RandomDiscoBall);
    return list;
}

bool PreLevelBoosterWindow::Acting() const {
    const Window* shell = window.get();
    return !shell || !shell->isClosing();
}

}  // namespace Quorvel
