#pragma once
// The body of the ready-made error dialog "ErrorWindow" (a titled shell). Confirming it runs
// OKAction only; dismissing it any other way runs CloseAction once the dialog is gone.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class ErrorWindow : public WindowContent {
public:
    engine::Ref<engine::Label> DescLabel;
    engine::Ref<engine::Label> OkLabel;
    std::function<void()> OKAction;
    std::function<void()> CloseAction;
    bool isOkClicked = false;

    const std::string& ErrorKey() const { return _ErrorKey; }
    void ErrorKey(const std::string& key);
    const std::string& OKKey() const { return _OKKey; }
    void OKKey(const std::string& key);

    // The OK button.
    void RaiseOKClick();
    // The close button.
    void CloseWindow();

    void Awake() override;

private:
    void OnDialogDestroyed();

    std::string _ErrorKey;
    std::string _OKKey;
    // Not bound to this body as owner: the body is already on its way out when the dialog raises it.
    engine::Connection closedConnection_;
};

}  // namespace Quorvel
