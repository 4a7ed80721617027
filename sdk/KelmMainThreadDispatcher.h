#pragma once
// Moves work from any thread to the engine's main thread: a queue of actions that a persistent
// driver component drains every frame, and a blocking variant for callers that need the answer
// before they go on (the SDK's snapshot requests).
//
// Locking: one lock guards the queue and is held for exactly one push or one pop, never while an
// action runs, so an action may queue further actions. The main-thread id and whether a driver is
// alive are atomics: SDK threads read them without the lock.
//
// A blocking caller waits with no time limit until the main thread has run its action. When the
// driver goes (at quit), every caller still queued is released without its action having run, as
// if the action had failed, and later blocking calls from other threads throw: nothing is left
// waiting for a frame that will never come.
#include <functional>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace YaravoSDK {

// Thrown by a call that is not allowed in the dispatcher's current state.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class KelmMainThreadDispatcher {
public:
    using Action = std::function<void()>;
    static constexpr const char* kDriverObjectName = "YaravoSdkDispatcher";

    // Drains the queue every frame. Lives on the persistent object "YaravoSdkDispatcher".
    class DispatcherDriver : public engine::Component {
    public:
        void Update() override;
        void OnDestroy() override;
    };

    // Main thread only. False when called from another thread than the engine's main thread (or,
    // with no engine thread registered, the first caller's); otherwise makes sure a driver exists.
    static bool InitializeOnMainThread();
    // InitializeOnMainThread, with an error log when it answers false.
    static void EnsureExists();

    // Any thread. Dropped, with a line on standard error, while there is no live driver.
    static void Enqueue(Action action);
    // Any thread. On the main thread the action runs at once and its exception reaches the
    // caller. Elsewhere the caller waits until the main thread has run it (its exception goes to
    // the driver's log, not to the caller); throws InvalidOperationError while there is no driver.
    static void EnqueueBlocking(Action action);

    // Runs what was queued when it began, and what its own actions queue, in queue order; what
    // other threads queue meanwhile runs at the next drain.
    static void Drain();
    // Actions waiting (tests and diagnostics).
    static size_t PendingCount();
    static bool IsMainThread();

private:
    static void OnDriverDestroyed(DispatcherDriver* driver);
};

}  // namespace YaravoSDK
