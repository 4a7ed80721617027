#pragma once
// Start-up and login diagnostics: follows the SDK's start-up stages and login states, times them,
// reports a stage that takes longer than its ceiling (once per stage entry, only while the app is
// in front and online) and sends the "login_diag_" events through the telemetry gate. Owned by
// the SDK host, which feeds it every SDK event, every frame and the app's focus and pause.
// Times are real time since start-up. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quorvel {

class DrembleLoginDiag {
public:
    static constexpr const char* Mode = "DIRECT";
    static constexpr const char* Engine = "kelm";

    // Stall ceiling of a start-up stage in milliseconds; absent for a stage without one.
    static std::optional<int64_t> StageCeiling(std::string_view stage);
    static bool IsNoWatchdogStage(std::string_view stage);

    void HandleSdkEvent(const std::string& event, const std::string& payloadJson);
    void Tick();
    void OnResume();
    void OnPause();
    // A new login attempt: the next "config_validating" takes the baseline again.
    void NotifyNewAttempt();
    void SetLocalConsent(bool consented) { _localConsent = consented; }

    int attempt() const { return _attempt; }
    int watchdogRenewals() const { return _watchdogRenewals; }
    bool localConsent() const { return _localConsent; }

    // Real seconds since start-up; the world's clock unless a test sets its own.
    std::function<double()> clock;

    // Text helpers, as the events use them.
    static std::string ShortError(const std::string& text);
    static std::string StableErrorCode(const std::string& text);
    static std::string SafeDiagnosticMessage(const std::string& text);
    static std::string PathForState(const std::string& state);
    static std::string ResultForState(const std::string& state);
    // "none", "mobile", "wifi" or "unknown".
    static std::string NetworkType();

private:
    using Json = nlohmann::ordered_json;

    double Now() const;
    void Report(const std::string& name, const Json& properties);
    void AddCommonTail(Json& properties) const;

    bool _started = false;
    bool _baselineStarted = false;
    double _linkStart = 0;
    double _stageEnter = 0;
    double _loginStart = 0;
    std::string _curStage;
    int _attempt = 1;
    bool _foreground = true;
    int _watchdogRenewals = 0;
    bool _stallReportedForStage = false;
    std::string _lastLoginState;
    bool _localConsent = false;
    std::string _policySetId;
};

}  // namespace Quorvel
