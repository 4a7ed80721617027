/*
 * Connects the error dialog's buttons and labels to its shell. Both buttons close the shell, and
 * its onClosed signal then decides whether CloseAction runs.
 */
#include "game/shell/ErrorWindow.h"

#include "game/shell/TitledWindow.h"

namespace Quorvel {

void ErrorWindow::Awake() {
    auto* shell = gameObject().GetComponentInParent<TitledWindow>();
    if (!shell) return;
    window = shell;
    closedConnection_ = shell->onClosed.Connect([this] { OnDialogDestroyed(); });
}

void ErrorWindow::ErrorKey(const std::string& key) {
    if (key == _ErrorKey) return;
    _ErrorKey = key;
    if (auto* label = DescLabel.get()) label->text = key;
}

void ErrorWindow::OKKey(const std::string& key) {
    if (key == _OKKey) return;
    _OKKey = key;
    if (auto* label = OkLabel.get()) label->text = key;
}

void ErrorWindow::RaiseOKClick() {
    // Set before OKAction and Close, because OnDialogDestroyed reads it; set later, a confirmed
    // dialog could run CloseAction too.
    isOkClicked = true;
    if (OKAction) OKAction();
    if (auto* shell = window.get()) shell->Close();
}

void ErrorWindow::CloseWindow() {
    if (auto* shell = window.get()) shell->Close();
}

void ErrorWindow::OnDialogDestroyed() {
    if (!isOkClicked && CloseAction) CloseAction();
}

}  // namespace Quorvel
