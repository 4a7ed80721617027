#pragma once
// Calls from the scene switchers into the home controller, which is built on top of them. The home
// controller installs the hook; while it is empty, or reports that no home controller is
// registered, the caller goes on as when the home controller is absent.
#include <functional>

namespace Quorvel {

struct HomeControllerHooks {
    // GameManager.RefershArena on the registered home controller: sets the wallet's current arena
    // from the current level. Returns false when no home controller is registered.
    static inline std::function<bool()> RefershArena;
};

}  // namespace Quorvel
