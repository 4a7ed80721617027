/*
 * Turns SDK events, handed over as a name and a JSON payload, into flat "login_diag_" telemetry
 * events with timings. HandleSdkEvent parses the payload, measures against the stored start times
 * and passes the properties to Report, which discards an event with sensitive content before it
 * reaches telemetry. Stage events also set the current stage and its entry time, which Tick
 * compares with that stage's ceiling to report a stall. Nothing is timed until a
 * "config_validating" stage sets the baseline, and NotifyNewAttempt clears that baseline for the
 * next attempt.
 */
#include "game/sdkhost/DrembleLoginDiag.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/sdkhost/DrembleTelemetry.h"
#include "sdk/JSONObject.h"
#include "sdk/SdkEvents.h"

namespace Quorvel {

namespace {

using YaravoSDK::JSONObject;
using YaravoSDK::SdkEvents;
using Json = nlohmann::ordered_json;

// Milliseconds. A stage found neither here nor in kNoWatchdogStages gets no stall report either,
// since Tick stops when there is no ceiling, so a new stage has to be entered here to be watched.
constexpr std::array<std::pair<std::string_view, int64_t>, 7> kStageCeilings = {{
    {"config_validating", 2000},
    {"legal_fetching", 15000},
    {"silent_signing_in", 20000},
    {"authenticating", 20000},
    {"billing_initializing", 25000},
    {"cloud_syncing", 30000},
    {"order_recovering", 30000},
}};
// Stages that wait for the player or end the start-up, so their length says nothing about a stall.
// None of them has a ceiling above.
constexpr std::array<std::string_view, 5> kNoWatchdogStages = {
    "waiting_terms_acceptance", "waiting_interactive_login", "ready", "failed", "blocked_pre_login"};
// Compared as whole names with the lower-cased property key, so entries must be lower case.
// "full_order_id" is refused while a key such as "order_id" would pass.
constexpr std::array<std::string_view, 14> kForbiddenSensitive = {
    "token", "id_token", "purchase_token", "signature", "authorization", "password", "email",
    "phone", "address", "cloud_save", "full_order_id", "user_id", "app_secret", "event_key"};

// Changes ASCII letters only; bytes of UTF-8 text outside ASCII stay as they are, whatever the
// locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Whole milliseconds, truncated; a difference that is not positive counts 0.
int64_t NonNegative(double seconds) { return seconds > 0 ? static_cast<int64_t>(seconds * 1000.0) : 0; }

// A missing field reads as empty text, so callers need no check of their own.
std::string Text(const JSONObject& p, const char* key) {
    auto v = p[key];
    return v ? v->str() : std::string();
}
bool Flag(const JSONObject& p, const char* key) {
    auto v = p[key];
    return v && v->b();
}

// A whole number read from its text; 0 when missing, unparsable or negative.
int64_t WholeNumber(const JSONObject& p, const char* key) {
    auto v = p[key];
    if (!v) return 0;
    const std::string s = v->str();
    int64_t out = 0;
    // The whole text has to be a number: "250" gives 250, while "250ms", "1.5", "-3" and a value
    // too large for 64 bits give 0.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size() || out < 0) return 0;
    return out;
}
// The camel-case field wins whenever it is present. If its value can't be read the result is 0,
// and the snake-case one is not tried.
int64_t ReadLongCompat(const JSONObject& p, const char* camel, const char* snake) {
    return WholeNumber(p, p.HasField(camel) ? camel : snake);
}
// Here the snake-case name comes first. Besides a JSON true, the exact texts "true" and "1" count
// as true; a missing field or other text is false.
bool ReadBoolCompat(const JSONObject& p, const char* snake, const char* camel) {
    auto v = p[p.HasField(snake) ? snake : camel];
    if (!v) return false;
    if (v->b()) return true;
    if (!v->isString()) return false;
    const std::string s = v->str();
    return s == "true" || s == "1";
}

// An array under "documents" decides even when it is empty; "items" is looked at only if
// "documents" is absent or not an array.
int CountDocs(const JSONObject& docs) {
    if (auto d = docs["documents"]; d && d->isArray()) return d->count();
    if (auto d = docs["items"]; d && d->isArray()) return d->count();
    return 0;
}

// Keys must match a forbidden name entirely, but string values are refused for merely containing
// one of the words: {"message": "Token expired"} is caught by its value. Numbers and booleans are
// judged by their key alone.
bool ContainsSensitive(const Json& properties) {
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const std::string key = Lower(it.key());
        for (std::string_view f : kForbiddenSensitive)
            if (key == f) return true;
        if (!it->is_string()) continue;
        const std::string value = Lower(it->get<std::string>());
        for (const char* word : {"token", "secret", "jwt", "id_token"})
            if (value.find(word) != std::string::npos) return true;
    }
    return false;
}

// Empty while no world exists or no scene is active, so events that arrive that early can still be
// reported.
std::string CurrentBusinessScene() {
    if (!engine::World::HasCurrent()) return "";
    engine::Scene* active = engine::World::Current().scenes().activeScene();
    return active ? active->name() : "";
}

}  // namespace

std::optional<int64_t> DrembleLoginDiag::StageCeiling(std::string_view stage) {
    for (auto& [name, ms] : kStageCeilings)
        if (name == stage) return ms;
    return std::nullopt;
}

bool DrembleLoginDiag::IsNoWatchdogStage(std::string_view stage) {
    for (std::string_view s : kNoWatchdogStages)
        if (s == stage) return true;
    return false;
}

std::string DrembleLoginDiag::ShortError(const std::string& text) { return text.size() > 64 ? text.substr(0, 64) : text; }

// Login states carry no separate code, so a message of 1 to 32 bytes is taken as one. A 40-byte
// message gives an empty code and still appears in full as the event's "reason".
std::string DrembleLoginDiag::StableErrorCode(const std::string& text) {
    return !text.empty() && text.size() <= 32 ? text : std::string();
}

// Passes a message whole or not at all: "network_error" is kept, "Network error" becomes empty
// because of the space. Emptying a message that contains "token", "secret" or "jwt" also keeps
// that message from making Report discard the entire blocked event.
std::string DrembleLoginDiag::SafeDiagnosticMessage(const std::string& text) {
    if (text.empty() || text.size() > 64) return "";
    const std::string lower = Lower(text);
    for (const char* word : {"token", "secret", "jwt", "authorization", "password"})
        if (lower.find(word) != std::string::npos) return "";
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return "";
    }
    return text;
}

// Covers states still under way, while ResultForState covers the ones that end a login. No state
// is in both, so a login event has a path or a result, never the two together.
std::string DrembleLoginDiag::PathForState(const std::string& state) {
    if (state == "silent_signing_in" || state == "interactive_required") return "silent";
    if (state == "interactive_signing_in") return "interactive";
    if (state == "terms_required") return "terms";
    return "";
}

std::string DrembleLoginDiag::ResultForState(const std::string& state) {
    if (state == "signed_in") return "success";
    if (state == "canceled") return "canceled";
    if (state == "failed") return "failed";
    return "";
}

// The desktop knows only whether it is online, and then it is on a local network.
std::string DrembleLoginDiag::NetworkType() { return engine::AppServices::IsNetworkReachable() ? "wifi" : "none"; }

double DrembleLoginDiag::Now() const {
    if (clock) return clock();
    return engine::World::HasCurrent() ? engine::World::Current().time().realtimeSinceStartup() : 0.0;
}

// One sensitive property drops the entire event without a trace, so text added to an event can
// cost all its other fields.
void DrembleLoginDiag::Report(const std::string& name, const Json& properties) {
    if (ContainsSensitive(properties)) return;
    DrembleTelemetry::Track(name, DrembleTelemetry::BuildProperties(properties));
}

// Call it after the event's own properties are set: ordered_json keeps insertion order, which puts
// these at the end.
void DrembleLoginDiag::AddCommonTail(Json& p) const {
    p["foreground"] = _foreground;
    p["network"] = NetworkType();
    p["host_version"] = std::string(engine::AppServices::AppVersion());
    p["channel"] = "unknown";
    p["engine_version"] = "";  // the engine carries no version text of its own
    p["business_scene"] = CurrentBusinessScene();
}

void DrembleLoginDiag::HandleSdkEvent(const std::string& event, const std::string& payloadJson) {
    const JSONObject p(payloadJson.empty() ? std::string("{}") : payloadJson);
    // Read once, so all durations within one event refer to the same moment.
    const double r = Now();
    if (event == SdkEvents::OnInitResult) {
        Report("login_diag_init", Json{{"ok", Flag(p, "ok")}, {"error_code", Text(p, "errorCode")},
                                       {"message", ShortError(Text(p, "message"))}});
    } else if (event == SdkEvents::BootstrapProgress) {
        const std::string stage = p.HasField("statusKey") ? Text(p, "statusKey") : Text(p, "stage");
        const auto progress = p["progress"] ? static_cast<int64_t>(p["progress"]->n()) : 0;
        // Only the first "config_validating" of an attempt sets the baseline; a repeated one
        // leaves the link start alone. Setting _stageEnter here as well makes this event report 0
        // for both durations, even if a stage from an earlier attempt is still stored.
        if (!_baselineStarted && stage == "config_validating") {
            _started = _baselineStarted = true;
            _linkStart = _stageEnter = r;
        }
        const int64_t elapsed = _baselineStarted ? NonNegative(r - _linkStart) : 0;
        const int64_t stageDuration = _baselineStarted && !_curStage.empty() ? NonNegative(r - _stageEnter) : 0;
        Report("login_diag_bootstrap_stage",
               Json{{"stage", stage}, {"progress", progress}, {"prev_stage", _curStage}, {"elapsed_ms", elapsed},
                    {"stage_duration_ms", stageDuration}, {"attempt", _attempt}, {"foreground", _foreground},
                    {"network", NetworkType()}, {"mode", Mode}, {"engine", Engine}});
        // Must follow the report, which describes the stage being left. With "config_validating"
        // at 10.0 s, "legal_fetching" at 11.5 s and "silent_signing_in" at 14.0 s, the last event
        // has elapsed_ms 4000 and stage_duration_ms 2500. A repeat of the same stage also restarts
        // its time and allows another stall report.
        if (!stage.empty()) {
            _curStage = stage;
            _stageEnter = r;
            _stallReportedForStage = false;
        }
    } else if (event == SdkEvents::LoginStateChanged) {
        const std::string state = Text(p, "state");
        const std::string message = Text(p, "message");
        _lastLoginState = state;
        const int64_t elapsed = _baselineStarted ? NonNegative(r - _linkStart) : 0;
        // Zero means no login is being timed. Only the first of these states starts the clock, so
        // a silent try that turns interactive counts as one login: silent at 12.0 s, interactive
        // at 15.0 s and signed in at 20.5 s give 8500 ms.
        if ((state == "silent_signing_in" || state == "interactive_required" || state == "interactive_signing_in") &&
            _loginStart == 0)
            _loginStart = r;
        const int64_t duration = _loginStart > 0 ? NonNegative(r - _loginStart) : 0;
        Report("login_diag_login",
               Json{{"state", state}, {"path", PathForState(state)}, {"result", ResultForState(state)},
                    {"reason", ShortError(message)}, {"error_code", StableErrorCode(message)}, {"elapsed_ms", elapsed},
                    {"duration_ms", duration}, {"attempt", _attempt}, {"foreground", _foreground},
                    {"network", NetworkType()}});
        // Cleared after the report so that the final state still carries its duration and the next
        // login starts afresh.
        if (state == "signed_in" || state == "canceled" || state == "failed") _loginStart = 0;
    } else if (event == "LoginDiagnostic") {
        // Shares the event name with the login states above; these are told apart by having
        // "operation" instead of "state".
        Json props{{"operation", Text(p, "operation")},
                   {"duration_ms", ReadLongCompat(p, "durationMs", "duration_ms")},
                   {"http_status", ReadLongCompat(p, "httpStatus", "http_status")},
                   {"error_code", p.HasField("errorCode") ? Text(p, "errorCode") : Text(p, "error_code")}};
        AddCommonTail(props);
        Report("login_diag_login", props);
    } else if (event == SdkEvents::TermsRequired) {
        // The documents arrive as JSON text inside the payload and need a second parse. Without
        // the field, an empty object gives a count of 0.
        const JSONObject docs(p.HasField("documentsJson") ? Text(p, "documentsJson") : std::string("{}"));
        _policySetId = docs.HasField("policy_set_id") ? Text(docs, "policy_set_id") : Text(docs, "policySetId");
        Report("login_diag_terms_required",
               Json{{"policy_set_id", _policySetId}, {"doc_count", CountDocs(docs)},
                    {"require_checkbox", ReadBoolCompat(docs, "require_checkbox", "requireCheckbox")},
                    {"local_consent", _localConsent}});
    } else if (event == SdkEvents::BootstrapBlocked) {
        Json props{{"error_code", Text(p, "errorCode")},
                   {"error_message", SafeDiagnosticMessage(p.HasField("message") ? Text(p, "message") : Text(p, "messageKey"))},
                   {"retryable", Flag(p, "retryable")},
                   {"attempt", _attempt}};
        AddCommonTail(props);
        Report("login_diag_blocked", props);
    } else if (event == SdkEvents::BootstrapReady) {
        Report("login_diag_ready", Json{{"is_new_user", Flag(p, "isNewUser")},
                                        {"elapsed_ms", _started ? NonNegative(r - _linkStart) : 0},
                                        {"stage_duration_ms", _started ? NonNegative(r - _stageEnter) : 0}});
    } else if (event == SdkEvents::CloudSyncStateChanged) {
        Report("login_diag_cloud", Json{{"state", Text(p, "state")}, {"error_code", Text(p, "errorCode")}});
    } else if (event == SdkEvents::RecoveryStateChanged) {
        Report("login_diag_recovery", Json{{"chain", Text(p, "chain")}, {"attempt", WholeNumber(p, "attempt")}});
    } else if (event == SdkEvents::BootstrapExitRequested) {
        Report("login_diag_exit", Json{{"reason", p.HasField("reason") ? Text(p, "reason") : std::string("user_exit")}});
    } else if (event == SdkEvents::SdkLog) {
        const std::string level = Text(p, "level");
        if (level == "warn" || level == "warning" || level == "error" || level == "ERROR")
            Report("login_diag_sdklog",
                   Json{{"level", level}, {"tag", Text(p, "tag")}, {"message", ShortError(Text(p, "message"))}});
    }
}

// Called every frame, so the cheap exits come first.
void DrembleLoginDiag::Tick() {
    if (!_started || _curStage.empty() || IsNoWatchdogStage(_curStage)) return;
    const std::optional<int64_t> ceiling = StageCeiling(_curStage);
    if (!ceiling) return;
    const int64_t staged = NonNegative(Now() - _stageEnter);
    // Time in the background still counts, because pausing does not move _stageEnter. A stage past
    // its ceiling while paused or offline is not marked as reported, so the stall goes out on the
    // first tick with the app in front and online. "legal_fetching" entered at 11.5 s is due at
    // 26.5 s.
    if (staged < *ceiling || !_foreground || _stallReportedForStage) return;
    const std::string network = NetworkType();
    if (network == "none") return;
    _stallReportedForStage = true;
    Report("login_diag_stall", Json{{"stage", _curStage}, {"staged_for_ms", staged}, {"timeout_ms", *ceiling},
                                    {"attempt", _attempt}, {"foreground", _foreground}, {"network", network},
                                    {"last_login_state", _lastLoginState}});
    // Runs on over all attempts; NotifyNewAttempt does not reset it.
    ++_watchdogRenewals;
}

void DrembleLoginDiag::OnResume() {
    _foreground = true;
    Report("login_diag_context", Json{{"foreground", true}, {"network", NetworkType()}});
}

void DrembleLoginDiag::OnPause() {
    _foreground = false;
    Report("login_diag_context", Json{{"foreground", false}, {"network", NetworkType()}});
}

// Tick stays quiet until the next "config_validating", because _started is false. _curStage is
// kept, so that event names the previous attempt's last stage as prev_stage.
void DrembleLoginDiag::NotifyNewAttempt() {
    ++_attempt;
    _started = _baselineStarted = false;
    _stallReportedForStage = false;
}

}  // namespace Quorvel
