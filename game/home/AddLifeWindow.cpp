/*
 * Trades coins for one heart and then closes the dialog. A missing wallet counts as too few coins,
 * so it also ends in the toast.
 */
#include "game/home/AddLifeWindow.h"

#include "game/shell/FloatingTextManager.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

void AddLifeWindow::Buy() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(ResourceType::Coin) < Cost) {
        FloatingTextManager::Show(kNotEnoughCoinsText);
        return;
    }
    wallet->DecResourceValue(ResourceType::Coin, Cost);
    wallet->IncResourceValue(ResourceType::Heart, 1);
    CloseWindow();
}

void AddLifeWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
