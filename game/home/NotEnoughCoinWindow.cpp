/*
 * Takes the player from a purchase that lacks coins to the shop. Whether a GameMatch instance
 * exists decides the way: the shop page at home, or a shop dialog in place of this one during a
 * match.
 */
#include "game/home/NotEnoughCoinWindow.h"

#include "game/home/GameManager.h"
#include "game/match/GameMatch.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

void NotEnoughCoinWindow::OpenShop() {
    WindowManager* windows = WindowManager::Instance();
    if (!GameMatch::Instance()) {
        if (windows) windows->CloseAllWindowsAndMenus();
        if (GameManager* home = GameManager::Instance()) home->Shop();
        return;
    }
    CloseWindow();
    if (windows) windows->CreateWindow(kShopWindow);
}

void NotEnoughCoinWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
