/*
 * Hands the special pass purchase to the shop hook and closes the window once the hook returns;
 * with no hook set it logs an error and closes all the same.
 */
#include "game/home/pass/BuySpecialPassWindow.h"

#include "engine/platform/Log.h"
#include "game/home/pass/PassShopHooks.h"
#include "game/shell/Window.h"

namespace Quorvel {

void BuySpecialPassWindow::Buy() {
    if (PassShopHooks::PurchaseMembershipPass) PassShopHooks::PurchaseMembershipPass(MembershipPassKind::Special);
    else engine::Log::Error("[MembershipPass] no shop manager to buy the special pass with");
    CloseWindow();
}

void BuySpecialPassWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
