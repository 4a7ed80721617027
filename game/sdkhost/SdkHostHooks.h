#pragma once
// Calls from the SDK host into the pieces of the game's SDK side that are built on top of it or
// beside it (cloud save, purchase delivery, the busy overlay, the cloud diagnostics, the pass and
// the home controller). Each owner installs its entries; while an entry is empty the host goes on
// as when that object is absent.
#include <functional>
#include <memory>
#include <string>

#include "sdk/YaravoSdkSnapshotProvider.h"

namespace engine {
class GameObject;
}

namespace Quorvel {

struct SdkHostHooks {
    // ---- cloud save ----
    // Makes the cloud snapshot provider the host hands to the SDK (DrembleSnapshotProvider).
    static inline std::function<std::shared_ptr<YaravoSDK::YaravoSdkSnapshotProvider>()> MakeSnapshotProvider;
    // DrembleCloudDirty.SetSdkReady: opens or shuts the cloud-write gate.
    static inline std::function<void(bool ready)> SetCloudSdkReady;
    // DrembleSnapshotProvider.IsTransactionProcessed / IsRedeemProcessed.
    static inline std::function<bool(const std::string& transactionKey)> IsTransactionProcessed;
    static inline std::function<bool(const std::string& redeemId)> IsRedeemProcessed;

    // ---- what the host hands each SDK event to ----
    // DrembleCloudDiagnostics.HandleSdkEvent: first of all, before the router.
    static inline std::function<void(const std::string& event, const std::string& payloadJson)> CloudDiagnosticsEvent;
    // DremblePaymentAdapter.ProcessPurchase(transactionKey, productId, rewardJson).
    static inline std::function<void(const std::string& transactionKey, const std::string& productId,
                                     const std::string& rewardJson)>
        ProcessPurchase;

    // ---- the busy overlay (DremblePaymentOverlay), used by sign-out ----
    static inline std::function<void(const std::string& text)> ShowBusyOverlay;
    static inline std::function<void()> HideBusyOverlay;
    // Whether a root object of the persistent scene is the busy overlay's (sign-out keeps it).
    static inline std::function<bool(const engine::GameObject& root)> IsBusyOverlayObject;

    // ---- granting rewards ----
    // MembershipPassWindow.ActiveGoldenMembershipPass / ActiveSpecialMembershipPass.
    static inline std::function<void()> ActivateGoldenPass;
    static inline std::function<void()> ActivateSpecialPass;
    // Whether the home controller (GameManager) exists; empty means it does not.
    static inline std::function<bool()> HomeControllerExists;
    // The home controller's coin fly-in (whenever it exists) and heart fly-in (only while it shows
    // the shop); empty while there is no home controller.
    static inline std::function<void(int32_t amount)> EarnCoins;
    static inline std::function<void(int32_t amount)> EarnHeartsInShop;

    static void ResetAll() {
        MakeSnapshotProvider = nullptr;
        SetCloudSdkReady = nullptr;
        IsTransactionProcessed = nullptr;
        IsRedeemProcessed = nullptr;
        CloudDiagnosticsEvent = nullptr;
        ProcessPurchase = nullptr;
        ShowBusyOverlay = nullptr;
        HideBusyOverlay = nullptr;
        IsBusyOverlayObject = nullptr;
        ActivateGoldenPass = nullptr;
        ActivateSpecialPass = nullptr;
        HomeControllerExists = nullptr;
        EarnCoins = nullptr;
        EarnHeartsInShop = nullptr;
    }
};

}  // namespace Quorvel
