#pragma once
// Redeem codes: sends a code to the SDK, waits at most 60 s of real time for the answer, signs the
// player in again once when the server reports an expired login and then retries by itself,
// grants the reward all or nothing exactly once per redeem id, and reports one outcome
// (ok, message) per redeem. Owned by the SDK host, which ticks it every frame and hands it the SDK's
// redeem events. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Quorvel {

class DrembleSdkEventRouter;

class DrembleGiftCodeController {
public:
    static constexpr double RedeemTimeoutSeconds = 60.0;
    static constexpr double ReloginTimeoutSeconds = 120.0;
    static constexpr const char* TimeoutText = "Redeem request timed out. Please try again later";
    static constexpr const char* SessionExpiredText = "Your session has expired. Please sign in again";
    static constexpr const char* EmptyCodeText = "Please enter a redeem code";
    // Shown by the dialog when a claim is made while another redeem is still under way.
    static constexpr const char* AnotherRedeemText = "Another redeem is in progress. Please try again later";
    static constexpr const char* InvalidCodeText = "This redeem code is not valid";
    // Longer codes are refused before they reach the SDK.
    static constexpr size_t MaxCodeLength = 64;
    static constexpr const char* WindowName = "GiftCodeWindow";

    DrembleGiftCodeController() = default;
    ~DrembleGiftCodeController() { Detach(); }
    DrembleGiftCodeController(const DrembleGiftCodeController&) = delete;
    DrembleGiftCodeController& operator=(const DrembleGiftCodeController&) = delete;

    bool IsRedeeming() const { return _isRedeeming; }
    // One outcome per redeem: (ok, message).
    engine::Event<bool, std::string> OnRedeemFinished;

    void Redeem(const std::string& code);
    void Open();
    void Attach(DrembleSdkEventRouter* router);
    void Detach();
    void Tick();
    void HandleRedeemResultPayload(const std::string& payloadJson);
    void HandleRedeemStateChanged(const std::string& state);
    static void SaveCloud(const std::string& reason);

    // The text shown for a failure code and the server's message.
    static std::string ResolveRedeemFailureText(const std::string& errorCode, const std::string& message);
    static std::string MapServerRejection(const std::string& message);
    static bool IsServerSideTransportText(const std::string& message);
    static bool IsAuthFailure(const std::string& errorCode);

    // Real seconds since start-up; the world's clock unless a test sets its own.
    std::function<double()> clock;

private:
    double Now() const;
    void StartAttempt(const std::string& code);
    void ResetAttempt();
    void Finish(bool ok, const std::string& message);
    void HandleLoginStateChanged(const std::string& state, const std::string& message);

    DrembleSdkEventRouter* _router = nullptr;
    engine::Connection _loginConnection;
    std::string _pendingCode;
    bool _retriedAfterAuth = false;
    bool _awaitingRelogin = false;
    double _deadline = 0;
    bool _isRedeeming = false;
};

}  // namespace Quorvel
