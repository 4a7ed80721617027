#pragma once
// Calls from the SDK host into the pieces of the game's SDK side that are built on top of it or
// beside it (cloud save, purchase delivery, redeem codes, login and cloud diagnostics, the pass and
// the home controller). Each owner installs its entries; while an entry is empty the host goes on
// as when that object is absent.
#include <functional>
#include <memory>
#include <string>

#include "sdk/YaravoSdkSnapshotProvider.h"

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
    // DrembleCloudDiagnostics.HandleSdkEvent and the login diagnostics' HandleSdkEvent.
    static inline std::function<void(const std::string& event, const std::string& payloadJson)> CloudDiagnosticsEvent;
    static inline std::function<void(const std::string& event, const std::string& payloadJson)> LoginDiagnosticsEvent;
    // DremblePaymentAdapter.ProcessPurchase(transactionKey, productId, rewardJson).
    static inline std::function<void(const std::string& transactionKey, const std::string& productId,
                                     const std::string& rewardJson)>
        ProcessPurchase;
    // The redeem-code controller: HandleRedeemResultPayload(payload), HandleRedeemStateChanged(state).
    static inline std::function<void(const std::string& payloadJson)> RedeemResult;
    static inline std::function<void(const std::string& state)> RedeemStateChanged;

    // ---- login diagnostics and redeem timeout, driven by the host ----
    static inline std::function<void(bool consented)> SetLoginConsent;
    static inline std::function<void()> BeginLoginAttempt;
    static inline std::function<void()> LoginDiagnosticsTick;
    static inline std::function<void()> RedeemTick;
    static inline std::function<void()> LoginDiagnosticsPause;
    static inline std::function<void()> LoginDiagnosticsResume;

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
        LoginDiagnosticsEvent = nullptr;
        ProcessPurchase = nullptr;
        RedeemResult = nullptr;
        RedeemStateChanged = nullptr;
        SetLoginConsent = nullptr;
        BeginLoginAttempt = nullptr;
        LoginDiagnosticsTick = nullptr;
        RedeemTick = nullptr;
        LoginDiagnosticsPause = nullptr;
        LoginDiagnosticsResume = nullptr;
        ActivateGoldenPass = nullptr;
        ActivateSpecialPass = nullptr;
        HomeControllerExists = nullptr;
        EarnCoins = nullptr;
        EarnHeartsInShop = nullptr;
    }
};

}  // namespace Quorvel
