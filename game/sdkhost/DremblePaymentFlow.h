#pragma once
// Keeps one purchase at a time on screen: the busy overlay goes up when the shop starts a purchase
// and comes down with a toast when the SDK reports its outcome. It lives on the SDK host's object
// and listens to the host's event router. Delivery does not pass through here: the outcome shown
// is only what the SDK said.
//
// States by (_flowActive, _completionShown): idle (false, false) at start, active (true, false),
// done (false, true). A pending event opens the overlay only before the first flow of the process.
#include <string>

#include "engine/core/Component.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"

namespace Quorvel {

class DremblePaymentFlow : public engine::Component {
public:
    static constexpr const char* kCanceledToast = "Payment canceled";
    static constexpr const char* kStartFailedToast = "Unable to start payment. Please try again";
    static constexpr const char* kDeliveredToast = "Purchase complete. Rewards delivered";
    static constexpr const char* kSavedToast = "Payment result saved. Rewards will be delivered automatically";
    // A start failure with these words is the SDK talking to itself; the purchase goes on.
    static constexpr const char* kIgnoredStartFailure = "producteid is required";

    void Attach(DrembleSdkEventRouter* router);
    // Starts a flow and shows the overlay (the default message for an empty one); false while a
    // flow is active.
    bool BeginFlow(const std::string& message = {});
    // Ends the flow without a toast.
    void EndFlow();
    bool IsPaymentActive() const { return _flowActive; }
    bool completionShown() const { return _completionShown; }

    void OnDestroy() override;

private:
    void OnPending(const std::string& productId);
    void OnCanceled(const std::string& productId);
    void OnStartFailed(const std::string& errorCode, const std::string& message);
    void OnFinished(const std::string& transactionKey, bool locallyHandled);
    void Complete(const std::string& toast);

    DrembleSdkEventRouter* _router = nullptr;
    bool _flowActive = false;
    bool _completionShown = false;
};

}  // namespace Quorvel
