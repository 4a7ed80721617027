/*
 * Hands the golden pass purchase to the shop hook and closes the window once the hook returns;
 * with no hook set it logs an error and still closes.
 */
#include "game/home/pass/BuyGoldenPassWindow.h"

#include "engine/platform/Log.h"
#include "game/home/pass/PassShopHooks.h"
#include "game/shell/Window.h"

namespace Quorvel {

void BuyGoldenPassWindow::Buy() {
    if (PassShopHooks::PurchaseMembershipPass) PassShopHooks::PurchaseMembershipPass(MembershipPassKind::Golden);
    else engine::Log::Error("[MembershipPass] no shop manager to buy the golden pass with");
    CloseWindow();
}

void BuyGoldenPassWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
