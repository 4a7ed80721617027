/*
 * Takes a typed code from the input box to the redeem controller and shows the outcome as a toast.
 * OnClickClaim checks the code and the hooks, locks the dialog, connects a result handler and
 * starts the redeem; the handler passes the outcome to CompleteRedeem, which unlocks the dialog
 * again. _isRedeeming marks the span between the two, and claim and close both do nothing while it
 * is set. OnDestroy ends that span if the window goes away first.
 */
#include "game/home/periphery/GiftCodeWindow.h"

#include "engine/core/GameObject.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

namespace {

// Strips whitespace at both ends and keeps any inside, so " AB 12 " becomes "AB 12". Whitespace
// alone gives an empty string, which the claim treats as no code.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The hooks are tested for being set before they are called, since calling an empty std::function
// throws.
bool ControllerExists() {
    return PeripheryHooks::SdkHostExists && PeripheryHooks::SdkHostExists() && PeripheryHooks::GiftCodeExists && PeripheryHooks::GiftCodeExists() &&
           PeripheryHooks::GiftCodeRedeem && PeripheryHooks::GiftCodeOnRedeemFinished;
}

}  // namespace

void GiftCodeWindow::Start() {
    engine::Ref<GiftCodeWindow> self(this);
    if (GameButton* claim = claimButton.get())
        claim->onClick.Connect(this, [self] {
            if (GiftCodeWindow* w = self.get()) w->OnClickClaim();
        });
    if (GameButton* close = closeButton.get())
        close->onClick.Connect(this, [self] {
            if (GiftCodeWindow* w = self.get()) w->OnClickClose();
        });
    if (engine::InputField* input = giftCodeInput.get()) input->characterLimit = kCodeLimit;
    FocusInputField();
}

void GiftCodeWindow::FocusInputField() {
    if (engine::InputField* input = giftCodeInput.get()) input->ActivateInputField();
}

void GiftCodeWindow::OnClickClaim() {
    if (_isRedeeming) return;
    // A tap that lands in the frame the dialog began to close (the back key, say) would start a
    // redeem whose outcome nobody is left to show.
    if (Window* shell = window.get(); shell && shell->isClosing()) return;
    engine::InputField* input = giftCodeInput.get();
    const std::string code = input ? Trim(input->text()) : std::string();
    if (code.empty()) {
        FloatingTextManager::Show(kEmptyCodeText);
        FocusInputField();
        return;
    }
    if (!ControllerExists()) {
        CompleteRedeem(false, kServiceNotReadyText);
        return;
    }
    // The controller ignores a claim while it still redeems, with no outcome: this dialog would
    // then report the earlier code's outcome as its own.
    if (PeripheryHooks::GiftCodeIsRedeeming && PeripheryHooks::GiftCodeIsRedeeming()) {
        FloatingTextManager::Show(kAnotherRedeemText);
        return;
    }
    _isRedeeming = true;
    SetCloseable(false);
    SetInteractable(false);
    if (PeripheryHooks::ShowBusyOverlay) PeripheryHooks::ShowBusyOverlay(kRedeemingText);
    engine::Ref<GiftCodeWindow> self(this);
    // Connected before the redeem is started, so an outcome reported during that very call still
    // reaches the handler. The handler holds a Ref, not a raw pointer, and does nothing once the
    // window is gone.
    _onFinished = PeripheryHooks::GiftCodeOnRedeemFinished([self](bool ok, const std::string& message) {
        GiftCodeWindow* w = self.get();
        if (!w) return;
        w->_onFinished.Disconnect();
        w->CompleteRedeem(ok, message);
    });
    PeripheryHooks::GiftCodeRedeem(code);
}

// Also called straight from the claim when the controller is missing, before anything was locked,
// so it must not assume that a redeem is running.
void GiftCodeWindow::CompleteRedeem(bool ok, const std::string& message) {
    if (PeripheryHooks::HideBusyOverlay) PeripheryHooks::HideBusyOverlay();
    _isRedeeming = false;
    SetCloseable(true);
    SetInteractable(true);
    if (ok) {
        if (engine::InputField* input = giftCodeInput.get()) input->SetText("");
        FloatingTextManager::Show(message.empty() ? kSuccessText : message);
    } else {
        FloatingTextManager::Show(message.empty() ? kFailureText : message);
        FocusInputField();
    }
}

void GiftCodeWindow::SetInteractable(bool value) {
    if (GameButton* claim = claimButton.get()) claim->active(value);
    if (GameButton* close = closeButton.get()) close->active(value);
    if (engine::InputField* input = giftCodeInput.get()) input->interactable = value;
}

void GiftCodeWindow::OnClickClose() {
    if (_isRedeeming) return;
    if (Window* shell = window.get()) shell->Close();
}

void GiftCodeWindow::SetCloseable(bool closeable) {
    if (Window* shell = window.get()) shell->Closeable(closeable);
}

void GiftCodeWindow::OnDestroy() {
    _onFinished.Disconnect();
    // An overlay put up by this window would otherwise outlive it, as the disconnected handler can
    // no longer reach CompleteRedeem.
    if (_isRedeeming) {
        _isRedeeming = false;
        if (PeripheryHooks::HideBusyOverlay) PeripheryHooks::HideBusyOverlay();
    }
}

}  // namespace Quorvel
