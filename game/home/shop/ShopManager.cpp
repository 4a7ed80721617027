/*
 * Holds the parsed catalogue and takes a purchase from the request to the SDK call. Awake parses
 * ShopJson, registers the instance and installs the hooks through which other modules look up
 * products, build rewards and start pass purchases; OnDestroy takes the shop's own hooks out
 * again. Purchase and PurchaseMembershipPass differ in the pass intent they leave behind, and both
 * continue in StartPurchase, which checks availability, opens the payment flow and calls the SDK.
 * That intent and the payment flow are shared with code outside this class, so the order in which
 * they are set and cleared matters.
 */
#include "game/home/shop/ShopManager.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/Log.h"
#include "game/home/GameManager.h"
#include "game/home/HomeHooks.h"
#include "game/home/pass/PassShopHooks.h"
#include "game/sdkhost/DremblePaymentFlow.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/RechargeCatalog.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/ShopCatalogHooks.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/FloatingTextManager.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

namespace {

using engine::Log;
using Entry = DrembleRewardAdapter::RewardEntry;

const char* KindName(MembershipPassKind kind) {
    switch (kind) {
        case MembershipPassKind::Golden: return "Golden";
        case MembershipPassKind::Special: return "Special";
        default: return "None";
    }
}

// Null when there is no SDK host, so callers test the result before using it.
DremblePaymentFlow* PaymentFlow() {
    DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
    return host ? host->PaymentFlow() : nullptr;
}

}  // namespace

ShopManager& ShopManager::EnsureCreated(engine::Scene* scene) {
    if (ShopManager* shop = Instance()) return *shop;
    engine::GameObject& go = scene ? scene->CreateObject(kObjectName) : engine::World::Current().CreateObject(kObjectName);
    // The object stays inactive until ShopJson is set, because Awake parses that text once and
    // would otherwise find it empty.
    go.SetActive(false);
    auto& shop = go.AddComponent<ShopManager>();
    const engine::AssetReadResult read = engine::AssetFolder::ReadText(kCatalogPath);
    // After a failed read ShopJson stays empty. Parse accepts that as an empty catalogue, so the
    // manager still exists but has nothing to sell.
    if (read.ok) shop.ShopJson = read.text;
    else Log::Error(std::string("[Shop] the shop catalogue cannot be read: ") + read.error);
    go.SetActive(true);
    return shop;
}

void ShopManager::Awake() {
    // A second copy (the home built again) would sell from a second catalogue: it goes at once.
    if (AnotherInstanceIsAlive()) {
        gameObject().Destroy();
        return;
    }
    std::vector<std::string> errors;
    ShopInfo = CShopInfo::Parse(ShopJson, errors);
    for (const std::string& e : errors) Log::Error("[Shop] " + e);
    // Set even when errors were reported: it says that the text has been read, not that it held
    // any entries.
    catalogLoaded = true;
    if (!gameObject().parent()) world().scenes().DontDestroyOnLoad(gameObject());
    // Registered before the hooks go in, since the shop's own hooks find it through Instance().
    InitSignleton(this);
    InstallHooks();
}

void ShopManager::OnDestroy() {
    // A second copy destroyed in Awake was not registered. Without this check its end would remove
    // the hooks of the shop that is still alive.
    if (!IsRegisteredInstance()) return;
    // The two SdkHostHooks are left in place; they refer to the home controller and not to this
    // object.
    ShopCatalogHooks::Reset();
    HomeShopHooks::WaitForSdkReadyAndNotify = nullptr;
    PassShopHooks::PurchaseMembershipPass = nullptr;
    ClearSignleton();
}

// The hooks capture nothing and ask for the instance on each call, so a call made while no shop
// exists returns false or does nothing.
void ShopManager::InstallHooks() {
    ShopCatalogHooks::HoldsProduct = [](const std::string& id) {
        ShopManager* shop = Instance();
        return shop && shop->FindItem(id) != nullptr;
    };
    ShopCatalogHooks::BuildProductRewards = [](const std::string& id, std::vector<Entry>& target) {
        ShopManager* shop = Instance();
        return shop && shop->TryBuildProductRewards(id, &target);
    };
    HomeShopHooks::WaitForSdkReadyAndNotify = [] {
        if (ShopManager* shop = Instance()) shop->InitShop();
    };
    // The pass dialog sells its paid tracks through the shop's purchase start.
    PassShopHooks::PurchaseMembershipPass = [](MembershipPassKind kind) {
        if (ShopManager* shop = Instance()) shop->PurchaseMembershipPass(kind);
    };
    // Purchases grant through the reward catalogue, which asks for the home controller (a pass
    // is granted only at home) and lets coins fly into the home's counter.
    if (!SdkHostHooks::HomeControllerExists)
        SdkHostHooks::HomeControllerExists = [] { return GameManager::Instance() != nullptr; };
    // Like the hook above, this is filled only when empty, so one installed earlier keeps its
    // place. Without a home or its coin effect the call does nothing.
    if (!SdkHostHooks::EarnCoins)
        SdkHostHooks::EarnCoins = [](int32_t amount) {
            GameManager* home = GameManager::Instance();
            if (EarnEffect* effect = home ? home->CoinEarnEffect.get() : nullptr) effect->Earn(amount, 0);
        };
}

// An exception from the SDK counts as "no payments", so a purchase attempt ends in a refusal and
// not in an exception for the caller.
bool ShopManager::IsPaymentAvailable() {
    try {
        return YaravoSDK::YaravoSdkKelm::CanUsePayments();
    } catch (const std::exception& e) {
        Log::Warning(std::string("[Shop] CanUsePayments failed: ") + e.what());
        return false;
    }
}

void ShopManager::InitShop() { StartRoutine(WaitForSdkReadyAndNotify()); }

// Without a host there is nothing to wait for and the event is raised straight away. It does not
// say that payments work; IsPaymentAvailable answers that.
engine::Routine ShopManager::WaitForSdkReadyAndNotify() {
    if (DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance()) co_await host->WaitUntilReady();
    OnInited.Raise(true);
}

// The pointer leads into ShopInfo, so it must not be kept past a change to those vectors.
const ShopItemInfo* ShopManager::FindItem(std::string_view productId) const {
    // The parser accepts an entry without an id, and an empty search text would match it.
    if (productId.empty()) return nullptr;
    for (const auto* section : {&ShopInfo.Items, &ShopInfo.SmallItems, &ShopInfo.SpecialOffers})
        for (const ShopItemInfo& e : *section)
            if (e.Id == productId) return &e;
    return nullptr;
}

bool ShopManager::IsEnabledInCatalog(std::string_view productId) {
    const RechargeCatalog::RechargeProduct* product = RechargeCatalog::GetProduct(productId);
    return product && product->Enabled;
}

// The SDK is asked last, so it is called only for a product that both catalogues know and that is
// enabled.
bool ShopManager::IsAvailableToPurchase(std::string_view productId) const {
    return FindItem(productId) && IsEnabledInCatalog(productId) && IsPaymentAvailable();
}

bool ShopManager::TryBuildProductRewards(std::string_view productId, std::vector<Entry>* target) const {
    const ShopItemInfo* entry = FindItem(productId);
    if (!entry || !target || !entry->Description) return false;
    // Lines are merged in a copy that replaces target at the end, so an overflow halfway leaves
    // target untouched. If target holds 3 of an item and the entry grants 2 in Items and 5 in
    // SmallItems, the count goes 3, 5, 10 within one reward entry.
    std::vector<Entry> merged = *target;
    for (const auto* lines : {&entry->Description->Items, &entry->Description->SmallItems}) {
        for (const ResourceItemDetail& line : *lines) {
            // The parser lets such counts through; skipping them keeps a line from lowering an
            // amount. An entry made only of such lines still returns true and adds nothing.
            if (line.Count <= 0) continue;
            const int32_t id = static_cast<int32_t>(line.Type);
            auto it = std::find_if(merged.begin(), merged.end(), [id](const Entry& e) { return e.ItemId == id; });
            if (it == merged.end()) {
                merged.push_back({id, line.Count});
                continue;
            }
            // Added in 64 bits, so that 2147483647 + 1 is seen as too large and does not overflow
            // the 32-bit count.
            const int64_t sum = int64_t(it->Count) + line.Count;
            if (sum > std::numeric_limits<int32_t>::max()) {
                Log::Error("[Shop] the lines of " + std::string(productId) + " add up past 2^31-1 for item " +
                           std::to_string(id));
                return false;
            }
            it->Count = static_cast<int32_t>(sum);
        }
    }
    *target = std::move(merged);
    return true;
}

void ShopManager::Purchase(const std::string& productId) {
    // A pass intent left from an earlier start must not be attached to this ordinary product.
    MembershipPassPurchaseIntent::Clear();
    StartPurchase(productId);
}

void ShopManager::PurchaseMembershipPass(MembershipPassKind kind) {
    const std::string productId = MembershipPassPurchaseIntent::GetProductId(kind);
    if (productId.empty()) {
        Log::Error(std::string("PurchaseMembershipPass FAIL. Unknown pass kind: ") + KindName(kind));
        return;
    }
    // Set before the start because StartPurchase clears the intent when it refuses; set
    // afterwards, it would stay pending after a refusal.
    MembershipPassPurchaseIntent::Set(kind);
    StartPurchase(productId);
}

void ShopManager::StartPurchase(const std::string& productId) {
    if (productId.empty()) {
        Log::Error("BuyProductID FAIL. ProductId is empty.");
        return;
    }
    if (!IsAvailableToPurchase(productId)) {
        Log::Warning("Purchase blocked for '" + productId + "': not available/purchasable.");
        MembershipPassPurchaseIntent::Clear();
        if (DremblePaymentFlow* flow = PaymentFlow()) flow->EndFlow();
        FloatingTextManager::Show(kUnavailableToast);
        return;
    }
    DremblePaymentFlow* flow = PaymentFlow();
    // The flow is opened before the SDK is called and stays open when that call returns normally;
    // here only an exception ends it.
    if (flow && flow->BeginFlow()) {
        // An SDK exception here would leave the input-blocking overlay up with no outcome ever to
        // close it.
        try {
            YaravoSDK::YaravoSdkKelm::StartPurchase(productId);
        } catch (const std::exception& e) {
            Log::Error("[Shop] StartPurchase failed for '" + productId + "': " + e.what());
            flow->EndFlow();
            MembershipPassPurchaseIntent::Clear();
            FloatingTextManager::Show(kStartFailedToast);
        }
        // Also reached after an exception, so the player does not get the busy toast on top of the
        // start-failed one.
        return;
    }
    MembershipPassPurchaseIntent::Clear();
    FloatingTextManager::Show(kBusyToast);
}

}  // namespace Quorvel
