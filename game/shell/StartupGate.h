#pragma once
// The platform SDK's start-up gate, as the game starter and the splash cover see it: while a gate
// is placed, they wait behind it until it reports ready, with no time limit (a blocked SDK keeps
// the player on the cover, which is where its block is reported). The SDK host installs the
// accessor when it places its gate; until then there is no gate and nothing waits.
#include <functional>

#include "engine/time/Routine.h"

namespace Quorvel {

class StartupGate {
public:
    using Accessor = std::function<StartupGate*()>;

    virtual ~StartupGate() = default;
    // True from the first frame in which the SDK lets the player in.
    virtual bool IsReady() const = 0;

    // The placed gate, or null when none is placed (or no accessor is installed).
    static StartupGate* Instance();
    // A null accessor means "no gate".
    static void SetAccessor(Accessor accessor);

    // Ends in the first frame in which the placed gate is ready, at once when none is placed. A
    // gate that goes away while waited for leaves nothing to wait for.
    static engine::Routine WaitUntilReady();

private:
    static inline Accessor accessor_;
};

}  // namespace Quorvel
