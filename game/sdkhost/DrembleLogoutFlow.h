#pragma once
// Sign-out: ends the player's account on this device and starts the game again as after a cold
// start. The SDK signs out, the bridge forgets its Java object, local reminders are cancelled, the
// account's records leave the save store, the persistent services are destroyed, and "Loader" is
// loaded again, whose fresh SDK host starts the SDK from scratch for the next account. The cloud
// copy of the account stays; the next account's progress comes back from its own cloud copy.
// Owned by the SDK host; the sequence is a step routine of the host. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class DrembleSdkBootstrap;

class DrembleLogoutFlow {
public:
    static constexpr const char* SigningOutText = "Signing out, please wait...";
    static constexpr const char* FailedText = "Sign out failed. Please try again";
    static constexpr const char* ReloadSceneName = "Loader";

    // False while a sign-out runs or without a live SDK host; true when the sequence started.
    bool RequestLogout();
    bool IsLoggingOut() const { return _isLoggingOut; }

    // The save-store records of the account, deleted in this order. Everything else stays,
    // among it the processed-transaction and processed-redeem sets and any grant journal.
    static std::vector<std::string> AccountKeys();
    // Roots of the persistent scene that sign-out keeps: the host's own object, the busy overlay,
    // the toast manager and the SDK dispatcher's driver.
    static bool IsPreservedPersistentRoot(const engine::GameObject& root, const engine::GameObject* hostObject);
    static std::vector<engine::GameObject*> CollectAccountRoots(const engine::GameObject* hostObject);

private:
    engine::Routine LogoutRoutine(DrembleSdkBootstrap* host);
    void Fail();

    bool _isLoggingOut = false;
};

}  // namespace Quorvel
