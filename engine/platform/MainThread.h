#pragma once
// The thread that runs the engine. The first world registers it; other threads (an SDK's own,
// say) read it to learn whether they may touch engine objects. Safe to read from any thread.
#include <thread>

namespace engine {

class MainThread {
public:
    // Records the calling thread unless one is already recorded; true when the caller is (now)
    // the main thread.
    static bool Register();
    static bool IsRegistered();
    static std::thread::id Id();  // a default id while none is registered
    static bool IsCurrent();
};

}  // namespace engine
