// libFuzzer target for SDK event payloads, redeem answers among them: the first line names the
// event, the rest is its payload, routed as the SDK host routes it to typed events whose handlers
// read every argument. A crash or a sanitizer report is a finding. Seeds: fuzz/corpus/sdk-event/
// (one per event the SDK raises).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"

namespace {

size_t seen = 0;
void Read(const std::string& s) { seen += s.size(); }

Quorvel::DrembleSdkEventRouter& Router() {
    static Quorvel::DrembleSdkEventRouter r;
    static std::vector<engine::Connection> held;
    if (!held.empty()) return r;
    engine::Log::SetEnabled(false);
    auto two = [](const std::string& a, const std::string& b) { Read(a), Read(b); };
    auto flagText = [](bool, const std::string& a) { Read(a); };
    auto textFlag = [](const std::string& a, bool) { Read(a); };
    held.push_back(r.OnBootstrapProgress.Connect(two));
    held.push_back(r.OnTermsRequired.Connect(Read));
    held.push_back(r.OnLoginStateChanged.Connect(two));
    held.push_back(r.OnReady.Connect(flagText));
    held.push_back(r.OnBlocked.Connect(textFlag));
    held.push_back(r.OnPurchaseVerified.Connect(two));
    held.push_back(r.OnPurchasePending.Connect(Read));
    held.push_back(r.OnPurchaseCanceled.Connect(Read));
    held.push_back(r.OnPurchaseStartFailed.Connect(two));
    held.push_back(r.OnPurchaseStarted.Connect(Read));
    held.push_back(r.OnPurchaseFinished.Connect(textFlag));
    held.push_back(r.OnPaymentUiStateChanged.Connect(flagText));
    held.push_back(r.OnRecoveryChanged.Connect(Read));
    held.push_back(r.OnRedeemStateChanged.Connect(Read));
    held.push_back(r.OnRedeemResult.Connect(two));
    held.push_back(r.OnCloudSyncStateChanged.Connect(two));
    held.push_back(r.OnTelemetryStateChanged.Connect(Read));
    held.push_back(r.OnSdkLog.Connect([](const std::string& a, const std::string& b, const std::string& c) { Read(a), Read(b), Read(c); }));
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t nl = text.find('\n');
    const std::string event(text.substr(0, nl));
    const std::string payload(nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1));
    Router().HandleEvent(event, payload);
    return 0;
}
