// The stand-in SDK's billing: purchases by the scenario's outcome, the account's orders file and
// order recovery. An order is "pending" until it is verified, "verified" once paid (the game
// must deliver it: it is offered again at every recovery until the game acknowledges it handled)
// and "consumed" after that acknowledgement. A pending order also says whether the store has
// taken the money ("paid"): a paid order is only waiting for its verification, which recovery
// does when a process died before it; an unpaid one waits for the player, and recovery hands it
// back to the store's completion (the scenario's delay, restarted) when no one in this process is
// waiting for it. Transaction keys are random and never reused.
#include <algorithm>

#include "sdk/JSONObject.h"
#include "sdk/SdkEvents.h"
#include "sdk/standin/KelmBridgeStandin.h"

namespace YaravoSDK::Standin {

using engine::java::JavaString;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kRecoveryTag = "recovery";
constexpr int64_t kMaxRecoveryBackoffMs = 5 * 60 * 1000;
constexpr const char* kOrdersFile = "orders.json";

std::string Dump(const Json& j) { return CompactJson(j); }

std::string PendingTag(const std::string& orderNo) { return "pending-payment-" + orderNo; }

}  // namespace

std::string KelmBridgeStandin::Random(size_t hexDigits) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    std::lock_guard g(state_);
    while (out.size() < hexDigits) {
        randomState_ ^= randomState_ << 13;
        randomState_ ^= randomState_ >> 7;
        randomState_ ^= randomState_ << 17;
        out += kHex[randomState_ & 15];
    }
    return out;
}

Json KelmBridgeStandin::ReadOrders(const std::string& userId) const {
    if (userId.empty()) return Json::array();
    std::string error;
    Json orders = store_.ReadJson(StandinStore::AccountFile(userId, kOrdersFile), &error).value_or(Json::array());
    return orders.is_array() ? orders : Json::array();
}

void KelmBridgeStandin::WriteOrders(const std::string& userId, const Json& orders) {
    std::string error;
    if (!store_.WriteJson(StandinStore::AccountFile(userId, kOrdersFile), orders, &error)) Warn(error);
}

bool KelmBridgeStandin::CanUsePayments() const {
    std::lock_guard g(state_);
    return signedIn_ && billingReady_ && settings_ && settings_->billingEnabled;
}

JavaString KelmBridgeStandin::GetLocalizedProductPrice(const JavaString& productId) const {
    std::lock_guard g(state_);
    if (!settings_ || !productId) return std::nullopt;
    auto it = settings_->productPrices.find(*productId);
    return it == settings_->productPrices.end() ? std::nullopt : JavaString(it->second);
}

void KelmBridgeStandin::StartPurchase(const JavaString& productId) {
    std::string failure, userId;
    {
        std::lock_guard g(state_);
        if (!worker_ || retired_) return;
        if (settings_->startPurchaseThrows)
            throw engine::java::JavaException("java.lang.IllegalStateException", "startPurchase failure injected by the scenario");
        userId = userId_;
        if (!signedIn_ || !billingReady_ || !settings_->billingEnabled) failure = "SDK_NOT_READY";
        else if (!productId || !settings_->productPrices.count(*productId)) failure = "PRODUCT_NOT_FOUND";
    }
    const std::string pid = productId.value_or("");
    if (!failure.empty()) {
        worker_->Post([self = Weak(), failure, pid] {
            if (auto s = self.lock())
                s->Raise(SdkEvents::PurchaseStartFailed,
                         Dump({{"errorCode", failure},
                               {"message", failure == "SDK_NOT_READY" ? "payments are not ready" : "unknown product " + pid}}));
        });
        return;
    }
    const std::string orderNo = "ord-" + Random(12);
    worker_->Post([self = Weak(), userId, pid, orderNo] {
        if (auto s = self.lock()) s->RunPurchase(userId, pid, orderNo);
    });
}

void KelmBridgeStandin::RunPurchase(const std::string& userId, const std::string& productId, const std::string& orderNo) {
    StandinSettings s;
    {
        std::lock_guard g(state_);
        if (retired_ || !settings_) return;
        s = *settings_;
    }
    Raise(SdkEvents::PaymentUiStateChanged, Dump({{"visible", true}, {"messageKey", "payment_processing"}}));
    Raise(SdkEvents::PurchaseStarted, Dump({{"productId", productId}, {"orderNo", orderNo}}));
    if (!s.purchaseNotice.empty())
        Raise(SdkEvents::PurchaseStartFailed, Dump({{"errorCode", "SDK_NOTICE"}, {"message", s.purchaseNotice}}));
    if (s.purchaseOutcome == "cancel") {
        Raise(SdkEvents::PaymentUiStateChanged, Dump({{"visible", false}}));
        Raise(SdkEvents::PurchaseCanceled, Dump({{"productId", productId}}));
        return;
    }
    if (s.purchaseOutcome == "start_failed") {
        Raise(SdkEvents::PaymentUiStateChanged, Dump({{"visible", false}}));
        Raise(SdkEvents::PurchaseStartFailed, Dump({{"errorCode", s.startFailCode}, {"message", s.startFailMessage}}));
        return;
    }
    // Paid or about to be: the order exists from here on, on disk, before anything is verified.
    const bool paid = s.purchaseOutcome != "pending";
    {
        std::lock_guard g(state_);
        startedOrders_.insert(orderNo);
    }
    Json order = {{"transactionKey", "txn-" + Random(32)}, {"grantId", "grant-" + Random(12)}, {"productId", productId},
                  {"orderNo", orderNo}, {"state", "pending"}, {"paid", paid}};
    if (auto reward = s.productRewards.find(productId); reward != s.productRewards.end()) order["rewardJson"] = reward->second;
    Json orders = ReadOrders(userId);
    orders.push_back(order);
    WriteOrders(userId, orders);
    if (!paid) {
        Raise(SdkEvents::PurchasePending, Dump({{"productId", productId}}));
        AwaitPayment(userId, orderNo, s.pendingDelayMs);
        return;
    }
    VerifyPending(userId, orderNo);
}

void KelmBridgeStandin::AwaitPayment(const std::string& userId, const std::string& orderNo, int64_t delayMs) {
    if (delayMs < 0 || !worker_) return;  // only CompletePendingPayment completes it
    worker_->Post([self = Weak(), userId, orderNo] {
        if (auto t = self.lock()) t->VerifyPending(userId, orderNo);
    }, delayMs, PendingTag(orderNo));
}

bool KelmBridgeStandin::VerifyPending(const std::string& userId, const std::string& orderNo) {
    Json orders = ReadOrders(userId);
    Json verified;
    for (auto& o : orders)
        if (o.is_object() && o.value("orderNo", "") == orderNo && o.value("state", "") == "pending") {
            o["state"] = "verified";
            o["paid"] = true;
            verified = o;
        }
    if (verified.is_null()) return false;
    WriteOrders(userId, orders);
    bool ofThisRun;
    {
        std::lock_guard g(state_);
        ofThisRun = startedOrders_.erase(orderNo) > 0;
    }
    // A purchase of this process has its payment sheet up; one an earlier process left is
    // delivered as recovered.
    if (ofThisRun) Raise(SdkEvents::PaymentUiStateChanged, Dump({{"visible", false}}));
    RaiseVerified(verified, ofThisRun ? "purchase" : "recovery");
    bool echo;
    {
        std::lock_guard g(state_);
        echo = settings_ && settings_->serverGrantEcho;
    }
    // The server's own grant notice of the same order, as a real backend sends besides the store.
    if (echo) {
        RaiseVerified(verified, "server");
    }
    return true;
}

void KelmBridgeStandin::RaiseVerified(const Json& order, const std::string& source) {
    Json payload = {{"transactionKey", order.value("transactionKey", "")}, {"source", source == "server" ? "server_grant" : source},
                    {"authorityMode", "server"}, {"productId", order.value("productId", "")}};
    // The server's reward travels as an object, and only when there is one (never a JSON null).
    if (order.contains("rewardJson") && order["rewardJson"].is_string()) {
        Json reward = Json::parse(order["rewardJson"].get<std::string>(), nullptr, false);
        if (reward.is_object()) payload["rewardJson"] = std::move(reward);
    }
    payload["grantId"] = order.value("grantId", "");
    payload["projection"] = Json::object();
    Raise(source == "server" ? SdkEvents::ServerGrantResult : SdkEvents::PurchaseVerified, Dump(payload));
}

bool KelmBridgeStandin::CompletePendingPayment(const std::string& orderNo) {
    std::string userId;
    {
        std::lock_guard g(state_);
        if (retired_ || !worker_) return false;
        userId = userId_;
    }
    bool pending = false;
    for (const auto& o : ReadOrders(userId))
        pending = pending || (o.is_object() && o.value("orderNo", "") == orderNo && o.value("state", "") == "pending");
    if (!pending) return false;
    worker_->Cancel(PendingTag(orderNo));
    worker_->Post([self = Weak(), userId, orderNo] {
        if (auto s = self.lock()) s->VerifyPending(userId, orderNo);
    });
    return true;
}

void KelmBridgeStandin::FinishPurchase(const JavaString& transactionKey, bool localHandled) {
    std::string userId;
    {
        std::lock_guard g(state_);
        if (!worker_ || retired_) return;
        userId = userId_;
    }
    const std::string key = transactionKey.value_or("");
    worker_->Post([self = Weak(), key, localHandled, userId] {
        auto s = self.lock();
        if (!s) return;
        Json orders = s->ReadOrders(userId);
        bool known = false;
        for (auto& o : orders)
            if (o.is_object() && o.value("transactionKey", "") == key && o.value("state", "") != "pending") {
                known = true;
                if (localHandled) o["state"] = "consumed";
            }
        if (!known) return s->Warn("finishPurchase for an unknown transaction " + key);
        if (localHandled) s->WriteOrders(userId, orders);
        s->Raise(SdkEvents::PurchaseFinished, Dump({{"transactionKey", key}, {"localHandled", localHandled}}));
        if (localHandled) return;
        // Not delivered: offer it again later, waiting longer after each try.
        if (s->worker_->IsPending(kRecoveryTag)) return;  // one retry covers every pending order
        int64_t delay;
        {
            std::lock_guard g(s->state_);
            if (s->nextRecoveryBackoffMs_ < 0) s->nextRecoveryBackoffMs_ = s->settings_->recoveryBackoffMs;
            delay = s->nextRecoveryBackoffMs_;
            s->nextRecoveryBackoffMs_ = std::min(kMaxRecoveryBackoffMs, std::max<int64_t>(1, delay) * 2);
        }
        s->worker_->Post([self = s->Weak()] {
            if (auto t = self.lock()) t->RecoverOrders("retry");
        }, delay, kRecoveryTag);
    });
}

std::vector<std::string> KelmBridgeStandin::PendingOrders() const {
    std::string userId;
    {
        std::lock_guard g(state_);
        userId = userId_;
    }
    std::vector<std::string> out;
    for (const auto& o : ReadOrders(userId))
        if (o.is_object() && o.value("state", "") == "verified") out.push_back(o.value("transactionKey", ""));
    return out;
}

void KelmBridgeStandin::TriggerRecovery() {
    if (!worker_) return;
    worker_->Cancel(kRecoveryTag);
    worker_->Post([self = Weak()] {
        if (auto s = self.lock()) s->RecoverOrders("retry");
    });
}

void KelmBridgeStandin::RecoverOrders(const std::string& chain) {
    std::string userId;
    int attempt;
    {
        std::lock_guard g(state_);
        userId = userId_;
        attempt = ++recoveryAttempt_;
    }
    Raise(SdkEvents::RecoveryStateChanged, Dump({{"chain", chain}, {"attempt", attempt}}));
    int64_t pendingDelayMs;
    {
        std::lock_guard g(state_);
        pendingDelayMs = settings_ ? settings_->pendingDelayMs : -1;
    }
    // One reading of the file: an order verified here is raised by its verification, not twice.
    for (const auto& o : ReadOrders(userId)) {
        if (!o.is_object()) continue;
        const std::string state = o.value("state", ""), orderNo = o.value("orderNo", "");
        if (state == "verified") {
            RaiseVerified(o, "recovery");
        } else if (state == "pending" && o.value("paid", false)) {
            // Paid, but the process died before the verification landed.
            VerifyPending(userId, orderNo);
        } else if (state == "pending" && !worker_->IsPending(PendingTag(orderNo))) {
            // Left waiting by an earlier process: the store completes it as it would have.
            AwaitPayment(userId, orderNo, pendingDelayMs);
        }
    }
}

}  // namespace YaravoSDK::Standin
