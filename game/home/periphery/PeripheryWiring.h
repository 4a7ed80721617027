#pragma once
// Connects the reminders, the settings and the redeem-code dialog to the objects they read and
// drive: the weekly pass record, the shop catalogue, the busy overlay and the SDK host. Each entry
// asks for its object when called, so a missing object reads as absent, as the callers expect.

namespace Quorvel {

struct PeripheryWiring {
    // Fills every PeripheryHooks entry; called once per start from the "Loader" scene.
    static void Install();
};

}  // namespace Quorvel
