/*
 * Looks up the gate through the installed accessor; the wait repeats that lookup on each check and
 * keeps no pointer.
 */
#include "game/shell/StartupGate.h"

namespace Quorvel {

StartupGate* StartupGate::Instance() { return accessor_ ? accessor_() : nullptr; }

void StartupGate::SetAccessor(Accessor accessor) { accessor_ = std::move(accessor); }

engine::Routine StartupGate::WaitUntilReady() {
    co_await engine::WaitUntil{[] {
        StartupGate* gate = Instance();
        return !gate || gate->IsReady();
    }};
}

}  // namespace Quorvel
