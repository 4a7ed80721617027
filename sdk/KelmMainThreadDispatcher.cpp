#include "sdk/KelmMainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"

namespace YaravoSDK {

namespace {

// One blocked caller: signalled when its action has run or been given up on.
struct Waiter {
    std::mutex lock;
    std::condition_variable cv;
    bool done = false;

    void Signal() {
        {
            std::lock_guard g(lock);
            done = true;
        }
        cv.notify_all();
    }
    void Wait() {
        std::unique_lock g(lock);
        cv.wait(g, [this] { return done; });
    }
};

struct Entry {
    KelmMainThreadDispatcher::Action action;
    std::shared_ptr<Waiter> waiter;  // set for blocking requests
    bool fromMainThread = false;     // queued by the main thread itself (an action queueing more)
};

struct State {
    std::mutex lock;  // guards queue and the driverAlive transitions
    std::deque<Entry> queue;
    std::atomic<std::thread::id> mainThreadId{};
    std::atomic<bool> driverAlive{false};
    // Main thread only.
    engine::Ref<KelmMainThreadDispatcher::DispatcherDriver> driver;
};

// Never destroyed: SDK threads may still wait on it while static objects are torn down at exit.
State& S() {
    static State* s = new State;
    return *s;
}

// Signals the waiter even when the action throws.
struct SignalOnExit {
    std::shared_ptr<Waiter> waiter;
    ~SignalOnExit() {
        if (waiter) waiter->Signal();
    }
};

}  // namespace

bool KelmMainThreadDispatcher::IsMainThread() {
    return S().mainThreadId.load() == std::this_thread::get_id();
}

bool KelmMainThreadDispatcher::InitializeOnMainThread() {
    State& s = S();
    const std::thread::id self = std::this_thread::get_id();
    // The engine's own thread is the main thread; a thread of the SDK that calls first does not
    // become it. Without an engine thread the first caller's thread is taken.
    std::thread::id expected = engine::MainThread::IsRegistered() ? engine::MainThread::Id() : self;
    if (expected != self) return false;
    std::thread::id none{};
    if (!s.mainThreadId.compare_exchange_strong(none, self) && none != self) return false;

    if (s.driver.IsAlive()) return true;
    if (!engine::World::HasCurrent()) return false;
    engine::World& world = engine::World::Current();
    DispatcherDriver* driver = world.FindObjectOfType<DispatcherDriver>();
    if (!driver || driver->IsDestroying()) {
        engine::GameObject& go = world.CreateObject(kDriverObjectName);
        world.scenes().DontDestroyOnLoad(go);
        driver = &go.AddComponent<DispatcherDriver>();
    }
    s.driver = driver;
    std::lock_guard g(s.lock);
    s.driverAlive.store(true);
    return true;
}

void KelmMainThreadDispatcher::EnsureExists() {
    if (!InitializeOnMainThread())
        engine::Log::Error("[YaravoSDK] dispatcher initialization requires Kelm main thread.");
}

void KelmMainThreadDispatcher::Enqueue(Action action) {
    if (!action) return;
    State& s = S();
    {
        std::lock_guard g(s.lock);
        if (s.driverAlive.load() && s.mainThreadId.load() != std::thread::id{}) {
            s.queue.push_back(Entry{std::move(action), nullptr, s.mainThreadId.load() == std::this_thread::get_id()});
            return;
        }
    }
    std::fputs("[YaravoSDK] dispatcher is not initialized; initialize YaravoSdkKelm on Kelm main thread before callbacks.\n",
               stderr);
}

void KelmMainThreadDispatcher::EnqueueBlocking(Action action) {
    if (!action) return;
    State& s = S();
    if (IsMainThread()) {
        action();
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    {
        // The alive check and the push are one step: a driver that dies in between would leave
        // this caller queued with nobody to release it.
        std::lock_guard g(s.lock);
        if (!s.driverAlive.load() || s.mainThreadId.load() == std::thread::id{})
            throw InvalidOperationError("YaravoSDK dispatcher is not initialized on Kelm main thread.");
        s.queue.push_back(Entry{[action = std::move(action), waiter] {
                                    SignalOnExit signal{waiter};
                                    action();
                                },
                                waiter});
    }
    waiter->Wait();
}

void KelmMainThreadDispatcher::Drain() {
    State& s = S();
    // One drain runs what was queued when it began and what its own actions queue. What other
    // threads queue meanwhile waits for the next frame: SDK threads that keep queueing would
    // otherwise hold the frame loop for ever.
    size_t queuedBefore = 0;
    {
        std::lock_guard g(s.lock);
        queuedBefore = s.queue.size();
    }
    for (;;) {
        Entry e;
        {
            std::lock_guard g(s.lock);
            if (s.queue.empty()) return;
            if (queuedBefore > 0) {
                --queuedBefore;
                e = std::move(s.queue.front());
                s.queue.pop_front();
            } else {
                auto own = std::find_if(s.queue.begin(), s.queue.end(),
                                        [](const Entry& q) { return q.fromMainThread; });
                if (own == s.queue.end()) return;
                e = std::move(*own);
                s.queue.erase(own);
            }
        }
        try {
            e.action();
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("[YaravoSDK] dispatch error: ") + ex.what());
        } catch (...) {
            engine::Log::Error("[YaravoSDK] dispatch error: unknown exception");
        }
    }
}

size_t KelmMainThreadDispatcher::PendingCount() {
    State& s = S();
    std::lock_guard g(s.lock);
    return s.queue.size();
}

void KelmMainThreadDispatcher::OnDriverDestroyed(DispatcherDriver* driver) {
    State& s = S();
    if (s.driver.get() != driver) return;  // a second driver found in a scene going away
    s.driver = nullptr;
    std::vector<std::shared_ptr<Waiter>> released;
    {
        std::lock_guard g(s.lock);
        s.driverAlive.store(false);
        // Blocking callers are let go as if their action had failed; plain actions stay queued
        // for the next driver, so events that already arrived are not lost.
        std::deque<Entry> kept;
        for (Entry& e : s.queue) {
            if (e.waiter) released.push_back(std::move(e.waiter));
            else kept.push_back(std::move(e));
        }
        s.queue.swap(kept);
    }
    for (auto& w : released) w->Signal();
}

void KelmMainThreadDispatcher::DispatcherDriver::Update() { Drain(); }

void KelmMainThreadDispatcher::DispatcherDriver::OnDestroy() { OnDriverDestroyed(this); }

}  // namespace YaravoSDK
