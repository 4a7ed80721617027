#pragma once
// Step routines: coroutines owned by a component, resumed by the frame loop. Inside a routine:
//   co_await WaitFrame{};            next frame's routine phase
//   co_await WaitEndOfFrame{};       this frame's end-of-frame phase
//   co_await WaitSeconds{s};         s seconds of game time (WaitRealSeconds: real time)
//   co_await WaitUntil{pred};        checked once per frame in the routine phase
//   co_await SomeRoutine();          runs the child now; resumes when it ends
// A routine ends when its owner is destroyed or its object deactivated; its frame is destroyed,
// never resumed.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Clock.h"

namespace engine {

class RoutineScheduler;
class Routine;
struct WaitFrame;
struct WaitEndOfFrame;
struct WaitSeconds;
struct WaitRealSeconds;
struct WaitUntil;
struct WaitRoutine;

// Only the scheduler's own waits may suspend a routine: anything else would resume it behind the
// scheduler's back after its owner is gone.
template <class A>
concept RoutineAwaitable =
    std::same_as<std::remove_cvref_t<A>, Routine> || std::same_as<std::remove_cvref_t<A>, WaitFrame> ||
    std::same_as<std::remove_cvref_t<A>, WaitEndOfFrame> || std::same_as<std::remove_cvref_t<A>, WaitSeconds> ||
    std::same_as<std::remove_cvref_t<A>, WaitRealSeconds> || std::same_as<std::remove_cvref_t<A>, WaitUntil> ||
    std::same_as<std::remove_cvref_t<A>, WaitRoutine>;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        template <class A>
        A&& await_transform(A&& a) noexcept {
            static_assert(RoutineAwaitable<A>, "a routine may only await routine waits and other routines");
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    bool done() const { return !h_ || h_.done(); }

    // co_await child: start it now, come back when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
// A missing predicate is reported and does not suspend.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
// Waits until the routine with this id has ended (or was stopped).
struct WaitRoutine {
    RoutineId id;
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineId Start(Component& owner, Routine routine);
    // Frees the routine's frame at once; asked from inside a routine or a pass, once that is over.
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineId id) const;
    size_t count() const;

    // Called by the world: the routine phase and the end-of-frame phase.
    void Step();
    void StepEndOfFrame();

    enum class WaitKind { None, Frame, EndOfFrame, Seconds, RealSeconds, Predicate };
    // Used by the wait types: registers what the running routine waits for.
    void SetWait(std::coroutine_handle<> leaf, WaitKind kind, double value, std::function<bool()> pred);

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine root;
        std::coroutine_handle<> leaf;
        WaitKind kind = WaitKind::None;
        double until = 0;
        int64_t sinceFrame = 0;
        std::function<bool()> predicate;
        bool stopRequested = false;
        bool running = false;
    };
    void Resume(Entry& e);
    bool Due(const Entry& e, bool endOfFrame) const;
    void RunPass(bool endOfFrame);
    void Sweep();

    Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> snapshot_;  // of the running pass, kept to spare an allocation per pass
    Entry* running_ = nullptr;
    uint64_t nextId_ = 1;
    bool inPass_ = false;
};

}  // namespace engine
