/*
 * Takes one typed code at a time from Redeem through StartAttempt to the SDK and ends the exchange
 * in Finish, which clears the attempt and tells the listeners. The SDK's answer enters at
 * HandleRedeemResultPayload, which grants a reward at most once for each redeem id. A session
 * failure leads to one login, after which HandleLoginStateChanged sends the kept code again. Tick
 * has to be called regularly, since it is what ends an attempt that gets no answer.
 */
#include "game/sdkhost/DrembleGiftCodeController.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleRewardAdapter.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/WindowManager.h"
#include "sdk/JSONObject.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

namespace {

using engine::Log;
using YaravoSDK::JSONObject;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool HasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// "ok" decides when present; it must be a boolean (or its text).
bool ReadOk(const JSONObject& ok) {
    // Text matches in any letter case, other kinds only as "True" or "False". Anything else, such
    // as "yes", throws instead of being taken for a failure.
    if (ok.isString()) {
        const std::string t = Lower(ok.str());
        if (t == "true") return true;
        if (t == "false") return false;
    } else {
        const std::string t = ok.str();
        if (t == "True") return true;
        if (t == "False") return false;
    }
    throw std::invalid_argument("RedeemResult \"ok\" is not a boolean: " + ok.ToString());
}

}  // namespace

double DrembleGiftCodeController::Now() const {
    // A clock set from outside goes first. With neither clock nor world, time stands at 0.
    if (clock) return clock();
    return engine::World::HasCurrent() ? engine::World::Current().time().realtimeSinceStartup() : 0.0;
}

// ---- texts ----

bool DrembleGiftCodeController::IsAuthFailure(const std::string& code) {
    // These codes decide both whether a login is tried and which text is shown. AUTH_NETWORK is
    // not among them, so a network fault does not open a login.
    return code == "UNAUTHORIZED" || code == "AUTH_FAILED" || code == "AUTH_TOKEN_EXPIRED";
}

bool DrembleGiftCodeController::IsServerSideTransportText(const std::string& message) {
    const std::string t = Lower(Trim(message));
    if (t.empty()) return false;
    // The rfind with position 0 is a prefix test: "HTTP 502" matches, a message with "http"
    // further in does not.
    return t.rfind("http ", 0) == 0 || t == "server error" || t == "unparseable response";
}

std::string DrembleGiftCodeController::MapServerRejection(const std::string& message) {
    const std::string t = Lower(Trim(message));
    if (t.empty()) return "Redeem failed. Please try again later";
    // The first match wins, so the order is part of the result: a message with both "expired" and
    // "closed" gives the expired text.
    if (Contains(t, "you have reached")) return "You have already used this redeem code";
    if (Contains(t, "expired")) return "This redeem code has expired";
    if (Contains(t, "closed")) return "This redeem event has ended";
    if (Contains(t, "usage limit")) return "This redeem code is invalid or has expired.";
    if (Contains(t, "not found")) return InvalidCodeText;
    if (Contains(t, "empty")) return EmptyCodeText;
    return "Redeem failed. Please try again later";
}

std::string DrembleGiftCodeController::ResolveRedeemFailureText(const std::string& code, const std::string& message) {
    // The code picks the text; the message matters only for a server rejection and for the two
    // network codes, where it tells a server fault from a lost connection.
    if (code == "SERVER_REJECTED") return MapServerRejection(message);
    if (code == "REDEEM_BUSY") return AnotherRedeemText;
    if (code == "ACTIVITY_UNAVAILABLE") return "This redeem activity is currently unavailable";
    if (code == "SDK_NOT_READY") return "Service is not ready. Please try again later";
    if (code == "AUTH_NETWORK" || code == "NETWORK_ERROR")
        return IsServerSideTransportText(message) ? "Redeem service is temporarily unavailable. Please try again later"
                                                  : "Network error. Please check your connection and try again";
    if (IsAuthFailure(code)) return SessionExpiredText;
    if (code == "EMPTY_INPUT") return EmptyCodeText;
    if (code == "REDEEM_INVALID_CODE") return InvalidCodeText;
    return "Redeem failed. Please try again later";
}

// ---- the exchange ----

void DrembleGiftCodeController::Redeem(const std::string& code) {
    const std::string trimmed = Trim(code);
    if (trimmed.empty()) {
        Log::Warning("[GiftCode] 兑换码为空");
        OnRedeemFinished.Raise(false, EmptyCodeText);
        return;
    }
    if (_isRedeeming) {
        Log::Warning("[GiftCode] 兑换进行中");
        // Returns without raising OnRedeemFinished, because listeners would take that as the end
        // of the exchange still running.
        return;
    }
    // Typed text goes to a server: nothing no code can be is sent at all.
    if (trimmed.size() > MaxCodeLength || HasControlCharacter(trimmed)) {
        Log::Warning("[GiftCode] redeem code refused before sending: longer than " + std::to_string(MaxCodeLength) +
                     " characters or holding a control character");
        OnRedeemFinished.Raise(false, InvalidCodeText);
        return;
    }
    // Cleared here and not in StartAttempt, which also runs after the login; clearing it there
    // would allow one login after another.
    _retriedAfterAuth = false;
    StartAttempt(trimmed);
}

void DrembleGiftCodeController::StartAttempt(const std::string& code) {
    _pendingCode = code;
    _awaitingRelogin = false;
    _isRedeeming = true;
    _deadline = Now() + RedeemTimeoutSeconds;
    // Comes last, so an answer delivered inside this call finds the attempt open with its deadline
    // set.
    YaravoSDK::YaravoSdkKelm::RedeemCode(code);
}

void DrembleGiftCodeController::ResetAttempt() {
    _pendingCode.clear();
    _isRedeeming = false;
    _awaitingRelogin = false;
    _deadline = 0;
}

void DrembleGiftCodeController::Finish(bool ok, const std::string& message) {
    // Cleared before the event, so a listener can call Redeem from its handler without being
    // refused as busy or having its new attempt wiped.
    ResetAttempt();
    OnRedeemFinished.Raise(ok, message);
}

void DrembleGiftCodeController::Tick() {
    if (!_isRedeeming || Now() < _deadline) return;
    // Read first because Finish clears it. It separates a login that was never completed from an
    // exchange without an answer.
    const bool wasAwaitingRelogin = _awaitingRelogin;
    Log::Error("[GiftCode] 兑换流程超时（未收到 SDK 结果），复位宿主状态");
    Finish(false, wasAwaitingRelogin ? SessionExpiredText : TimeoutText);
}

void DrembleGiftCodeController::HandleRedeemResultPayload(const std::string& payloadJson) {
    const JSONObject payload(payloadJson);
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto v = payload[key];
        if (!v) return std::nullopt;
        return v->str();
    };
    // Without "ok", the absence of "errorCode" means success: {"redeemId":"a1"} succeeds and
    // {"errorCode":"REDEEM_BUSY"} fails.
    const bool ok = payload.HasField("ok") ? ReadOk(*payload["ok"]) : !payload.HasField("errorCode");

    if (!ok) {
        const std::string errorCode = text("errorCode").value_or("");
        const std::string message = text("message").value_or("");
        Log::Error("[GiftCode] 兑换失败: errorCode=" + (errorCode.empty() ? std::string("(none)") : errorCode) +
                   " message=" + (message.empty() ? std::string("(none)") : message));
        // Only a code still waiting for its answer is sent again; a late failure after the time
        // limit must not open a login out of nowhere.
        if (IsAuthFailure(errorCode) && !_retriedAfterAuth && _isRedeeming) {
            _retriedAfterAuth = true;
            Log::Warning("[GiftCode] 会话失效，触发重新登录后重试兑换");
            _awaitingRelogin = true;
            // The login gets its own time limit. _isRedeeming stays true meanwhile, so Tick still
            // watches the attempt and another code is refused.
            _deadline = Now() + ReloginTimeoutSeconds;
            YaravoSDK::YaravoSdkKelm::LoginInteractive();
            return;
        }
        Finish(false, ResolveRedeemFailureText(errorCode, message));
        return;
    }

    std::string redeemId;
    // The first key present decides, in this order. The id has to stay the same when a result is
    // repeated, since the check below and the transaction key rest on it.
    for (const char* key : {"redeem_id", "redeemId", "transactionKey", "grantId"})
        if (auto v = text(key)) {
            redeemId = *v;
            break;
        }
    if (redeemId.empty()) {
        Log::Error("[GiftCode] 兑换成功但缺少稳定幂等键，拒绝发奖");
        Finish(false, "Redeem result is missing its unique id. Please try again later");
        return;
    }
    // A repeated result ends as a success with a message of its own, and nothing is granted again.
    if (DrembleSnapshotProvider::IsRedeemProcessed(redeemId)) {
        Log::Info("[GiftCode] 重复兑换结果（忽略）: " + redeemId);
        Finish(true, "This redeem code has already been used");
        return;
    }

    const std::string rewardJson = text("reward").value_or(text("rewardJson").value_or(""));
    const DrembleRewardAdapter::ParseResult parsed = DrembleRewardAdapter::Parse(rewardJson);
    // Checked before anything is applied, so one unknown field refuses the whole reward and not
    // just that part.
    if (!parsed.IsValid()) {
        std::string fields;
        for (const std::string& f : parsed.UnknownFields) fields += (fields.empty() ? "" : ",") + f;
        Log::Error("[GiftCode] 奖励含未知字段，已拒绝发放: " + fields);
        Finish(false, "Reward configuration error. Please contact support");
        return;
    }
    const std::string transactionKey = std::string(DrembleRewardTransaction::RedeemKeyPrefix) + redeemId;
    std::string error;
    // A failure returns before the id is marked, so the same result can be processed if it arrives
    // again.
    if (!DrembleRewardTransaction::TryApply(transactionKey, parsed.Entries, error)) {
        Log::Error("[GiftCode] 奖励事务失败，保留兑换结果可重试: " + error);
        Finish(false, "Failed to grant rewards. Please try again later");
        return;
    }
    // The mark and the commit come before the saves, so both are asked for with the finished
    // state. The local save goes first, because the cloud gate may drop the request.
    DrembleSnapshotProvider::MarkRedeemProcessed(redeemId);
    DrembleRewardTransaction::Commit(transactionKey);
    PlayerPrefsHelper::ForceSave();
    DrembleCloudDirty::SaveNow("gift_code_reward");
    Finish(true, "");
    Log::Info("[GiftCode] 兑换成功，已发放并保存云存档: " + redeemId);
}

void DrembleGiftCodeController::HandleLoginStateChanged(const std::string& state, const std::string& /*message*/) {
    // Sign-ins unrelated to a waiting code stop here and send nothing.
    if (!_awaitingRelogin) return;
    if (state == "signed_in") {
        Log::Info("[GiftCode] 重新登录成功，自动重试兑换");
        // Starts a fresh redeem deadline, while _retriedAfterAuth stays set: a second session
        // failure ends the exchange. States other than those handled here leave it waiting for
        // Tick.
        StartAttempt(_pendingCode);
    } else if (state == "failed" || state == "canceled") {
        Log::Error("[GiftCode] 重新登录未成功（state=" + state + "），兑换终止");
        Finish(false, SessionExpiredText);
    }
}

void DrembleGiftCodeController::HandleRedeemStateChanged(const std::string& state) {
    Log::Info("[GiftCode] RedeemStateChanged: " + state);
}

void DrembleGiftCodeController::SaveCloud(const std::string& reason) { DrembleCloudDirty::SaveNow(reason); }

// ---- wiring ----

void DrembleGiftCodeController::Open() {
    if (WindowManager* manager = WindowManager::Instance(); manager && manager->CreateWindow(WindowName)) return;
    Log::Warning(std::string("[GiftCode] the dialog \"") + WindowName +
                 "\" is not registered with the window manager: add its template and register it");
}

void DrembleGiftCodeController::Attach(DrembleSdkEventRouter* router) {
    // Attaching the same router again keeps the connection, while a different one replaces it and
    // null only detaches.
    if (router && router == _router) return;
    Detach();
    if (!router) return;
    _router = router;
    // The handler captures this, so the connection must not outlive the controller.
    _loginConnection = router->OnLoginStateChanged.Connect(
        [this](std::string state, std::string message) { HandleLoginStateChanged(state, message); });
}

void DrembleGiftCodeController::Detach() {
    _loginConnection.Disconnect();
    _router = nullptr;
}

}  // namespace Quorvel
