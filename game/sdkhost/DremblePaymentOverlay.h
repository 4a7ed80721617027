#pragma once
// The game's single busy overlay: a full-screen layer that swallows every touch, dims the screen
// and shows a message in a dark panel. Purchases, redeem codes and sign-out show it while they
// wait for the SDK. Built in code when first shown, under the first active canvas of the loaded
// scenes, so it goes with that scene; it sorts at 1000, over dialogs (100). The scene-switch
// cover sorts at 1000 too: during a switch the cover lives in the persistent holder, which draws
// after the loaded scenes, so a switch always covers the overlay of the scene it leaves.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class DremblePaymentOverlay : public engine::Component {
public:
    static constexpr const char* DefaultMessage = "Processing payment, please wait...";
    static constexpr const char* kObjectName = "DremblePaymentOverlay";
    static constexpr int kSortingOrder = 1000;

    // Builds the overlay when none is up, then sets the message (the default for an empty one).
    static void Show(const std::string& message = {});
    // Destroys the overlay; nothing when none is up.
    static void Hide();
    static bool IsVisible();
    // Lets sign-out show and hide the overlay through the SDK host's hooks.
    static void InstallHooks();
    // The live overlay, or null.
    static DremblePaymentOverlay* Instance() { return _instance.get(); }
    const std::string& message() const;

private:
    void Build();
    static inline engine::Ref<DremblePaymentOverlay> _instance;
    engine::Ref<engine::Label> _message;
};

}  // namespace Quorvel
