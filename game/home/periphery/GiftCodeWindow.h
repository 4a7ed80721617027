#pragma once
// "GiftCodeWindow": a code box whose claim goes to the SDK host's redeem-code controller behind the
// busy overlay. While a redeem runs the dialog cannot be closed by any way (its buttons, the back
// key, a close-all), its controls are inactive and a second claim does nothing; the outcome comes
// back as a toast.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "game/shell/GameButton.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class GiftCodeWindow : public WindowContent {
public:
    static constexpr const char* kName = "GiftCodeWindow";
    // The longest code the box takes; the controller refuses longer ones too.
    static constexpr int kCodeLimit = 64;
    static constexpr const char* kEmptyCodeText = "Please enter a redeem code";
    static constexpr const char* kServiceNotReadyText = "Service not ready";
    static constexpr const char* kRedeemingText = "Redeeming, please wait...";
    static constexpr const char* kAnotherRedeemText = "Another redeem is in progress. Please try again later";
    static constexpr const char* kSuccessText = "Redeemed successfully";
    static constexpr const char* kFailureText = "Redeem failed. Please try again";

    engine::Ref<engine::InputField> giftCodeInput;
    engine::Ref<GameButton> claimButton;
    engine::Ref<GameButton> closeButton;

    bool isRedeeming() const { return _isRedeeming; }

    void OnClickClaim();
    void OnClickClose();
    void CompleteRedeem(bool ok, const std::string& message);
    void SetInteractable(bool value);
    void FocusInputField();

    void Start() override;
    void OnDestroy() override;

private:
    // The dialog's shell refuses every close while a redeem runs.
    void SetCloseable(bool closeable);

    bool _isRedeeming = false;
    engine::Connection _onFinished;  // the one-shot result handler
};

}  // namespace Quorvel
