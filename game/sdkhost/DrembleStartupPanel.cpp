/*
 * Shows the SDK host's start-up state by polling it: Start wires the buttons, then Refresh runs
 * once and again on every Update, so the panel keeps no copy of that state.
 */
#include "game/sdkhost/DrembleStartupPanel.h"

#include "game/sdkhost/DrembleSdkBootstrap.h"

namespace Quorvel {

void DrembleStartupPanel::Start() {
    if (retryButton)
        retryButton->onClick.Connect(this, [] {
            if (DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance()) host->Retry();
        });
    if (exitButton)
        exitButton->onClick.Connect(this, [] {
            if (DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance()) host->Exit();
        });
    Refresh();
}

void DrembleStartupPanel::Update() { Refresh(); }

void DrembleStartupPanel::Refresh() {
    DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
    const bool blocked = host && host->IsBlocked();
    // A missing host counts as open: the line is cleared and, as blocked is then false, the
    // controls are hidden.
    const bool open = !host || host->IsReady();
    if (status) {
        std::string text = open ? "" : blocked ? kBlockedPrefix + host->LastBlockedError() : kConnectingText;
        if (blocked && host->LastBlockedError().empty()) text = std::string(kBlockedPrefix) + "(no code)";
        // Refresh runs every frame, so the label is written only when its text changes.
        if (status->text != text) status->text = text;
    }
    if (blockedControls && blockedControls->activeSelf() != blocked) blockedControls->SetActive(blocked);
}

}  // namespace Quorvel
