/*
 * Fills the hook table with small functions that forward to the pass record, the shop manager, the
 * payment overlay and the SDK host. They capture no object and look up the shop manager or host on
 * each call, so Install() may run before those exist, and running it again just replaces the
 * entries.
 */
#include "game/home/periphery/PeripheryWiring.h"

#include "game/home/pass/MembershipPassWindow.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/home/shop/ShopManager.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DremblePaymentOverlay.h"

namespace Quorvel {

void PeripheryWiring::Install() {
    PeripheryHooks::MembershipPassResetTime = [] { return MembershipPassWindow::GetMembershipPass(false).ResetTime; };
    // Offers without a description are skipped, so positions in the result need not match
    // positions in the catalogue. Without a shop manager the list is empty.
    PeripheryHooks::SpecialOfferEndTexts = [] {
        std::vector<std::string> ends;
        if (ShopManager* shop = ShopManager::Instance())
            for (const ShopItemInfo& offer : shop->ShopInfo.SpecialOffers)
                if (offer.Description) ends.push_back(offer.Description->ExpireTime);
        return ends;
    };

    PeripheryHooks::ShowBusyOverlay = [](const std::string& message) { DremblePaymentOverlay::Show(message); };
    PeripheryHooks::HideBusyOverlay = [] { DremblePaymentOverlay::Hide(); };

    PeripheryHooks::SdkHostExists = [] { return DrembleSdkBootstrap::Instance() != nullptr; };
    PeripheryHooks::GiftCodeExists = [] { return DrembleSdkBootstrap::Instance() != nullptr; };
    PeripheryHooks::GiftCodeIsRedeeming = [] {
        DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
        return host && host->GiftCode().IsRedeeming();
    };
    PeripheryHooks::GiftCodeRedeem = [](const std::string& code) {
        if (DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance()) host->GiftCode().Redeem(code);
    };
    // Without a host the handler is dropped and an empty connection is returned, so a caller that
    // comes too early has to connect again later.
    PeripheryHooks::GiftCodeOnRedeemFinished = [](std::function<void(bool, const std::string&)> handler) {
        DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
        if (!host) return engine::Connection();
        return host->GiftCode().OnRedeemFinished.Connect(
            [handler = std::move(handler)](bool ok, std::string message) { handler(ok, message); });
    };
    PeripheryHooks::GiftCodeOpen = [] {
        if (DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance()) host->GiftCode().Open();
    };
    // False means either no host or a sign-out already running. SettingsWindow::Logout() checks
    // for the host first, so it can read false as the second case.
    PeripheryHooks::RequestLogout = [] {
        DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
        return host && host->LogoutFlow().RequestLogout();
    };
}

}  // namespace Quorvel
