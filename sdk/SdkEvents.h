/*
 * Gives the SDK's event names as compile-time C strings, so that the code raising an event and the
 * code receiving it use the same spelling, and lists them once more in an array for callers that
 * need the whole set. It holds no state and needs no set-up.
 */
#pragma once
// The names of the events the platform SDK sends, each equal to its own name.
namespace YaravoSDK {

// The members are const char*, so == between two of them compares addresses; compare by text with
// a std::string or std::string_view on one side, as with the event argument a handler gets.
struct SdkEvents {
    static constexpr const char* OnInitResult = "OnInitResult";
    static constexpr const char* BootstrapProgress = "BootstrapProgress";
    static constexpr const char* TermsRequired = "TermsRequired";
    static constexpr const char* LoginStateChanged = "LoginStateChanged";
    static constexpr const char* BootstrapBlocked = "BootstrapBlocked";
    static constexpr const char* BootstrapReady = "BootstrapReady";
    static constexpr const char* BootstrapExitRequested = "BootstrapExitRequested";
    static constexpr const char* PaymentUiStateChanged = "PaymentUiStateChanged";
    static constexpr const char* PurchaseStarted = "PurchaseStarted";
    static constexpr const char* PurchasePending = "PurchasePending";
    static constexpr const char* PurchaseCanceled = "PurchaseCanceled";
    static constexpr const char* PurchaseStartFailed = "PurchaseStartFailed";
    static constexpr const char* PurchaseVerified = "PurchaseVerified";
    static constexpr const char* ServerGrantResult = "ServerGrantResult";
    static constexpr const char* PurchaseFinished = "PurchaseFinished";
    static constexpr const char* RecoveryStateChanged = "RecoveryStateChanged";
    static constexpr const char* RedeemStateChanged = "RedeemStateChanged";
    static constexpr const char* RedeemResult = "RedeemResult";
    static constexpr const char* CloudSyncStateChanged = "CloudSyncStateChanged";
    static constexpr const char* TelemetryStateChanged = "TelemetryStateChanged";
    static constexpr const char* SdkLog = "SdkLog";

    // Kept by hand in declaration order: a constant added above is not in the set until it is
    // added here too. A receiver can still meet other names, such as the "LoginDiagnostic" raised
    // by the desktop bridge.
    static constexpr const char* All[] = {
        OnInitResult,         BootstrapProgress,     TermsRequired,          LoginStateChanged,
        BootstrapBlocked,     BootstrapReady,        BootstrapExitRequested, PaymentUiStateChanged,
        PurchaseStarted,      PurchasePending,       PurchaseCanceled,       PurchaseStartFailed,
        PurchaseVerified,     ServerGrantResult,     PurchaseFinished,       RecoveryStateChanged,
        RedeemStateChanged,   RedeemResult,          CloudSyncStateChanged,  TelemetryStateChanged,
        SdkLog,
    };
};

}  // namespace YaravoSDK
