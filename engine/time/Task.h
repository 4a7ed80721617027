#pragma once
// Async tasks: eager C++20 coroutines driven by the frame loop.
//
//   Task<bool> Item::Explode() { co_await Delay(100); co_return true; }
//
// A task starts at once and runs synchronously to its first real suspension. Delays are in
// milliseconds of game time and resume in the async-task phase of a later frame (1 ms is the next
// frame). Awaiting a completed task does not suspend. There is no cancellation call: a task whose
// coroutine is a member of a Component (or whose first parameter is an engine::Owner) is bound to
// that owner and is destroyed, never resumed, at its next resume once the owner is gone; the tasks
// awaiting it go with it. Other tasks are unowned.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"

namespace engine {

// First parameter of a free coroutine that should be bound to an object.
struct Owner {
    Ref<Object> ref;
    Owner(Object* o) : ref(o) {}
    Owner(Object& o) : ref(&o) {}
};

namespace detail {

struct TaskPromiseBase;

struct TaskStateBase {
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    TaskPromiseBase* continuationPromise = nullptr;
};

struct TaskPromiseBase {
    Ref<Object> owner;
    bool bound = false;
    bool completed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    TaskStateBase* stateBase = nullptr;
    std::shared_ptr<TaskStateBase> stateHolder;  // keeps the state readable in the destructor

    TaskPromiseBase() = default;
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&...) {
        using F = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Object, F>) {
            owner = Ref<Object>(const_cast<F*>(std::addressof(first)));
            bound = true;
        } else if constexpr (std::is_same_v<F, Owner>) {
            owner = first.ref;
            bound = true;
        }
    }
    ~TaskPromiseBase();

    bool OwnerGone() const { return bound && !owner.IsAlive(); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { stateBase->error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            p.completed = true;
            TaskStateBase* st = p.stateBase;
            st->done = true;
            auto cont = std::exchange(st->continuation, {});
            TaskPromiseBase* contPromise = std::exchange(st->continuationPromise, nullptr);
            if (st->error && !cont) ReportUnobserved(st->error);
            h.destroy();  // the state outlives the frame; nothing below touches the frame
            if (!cont) return std::noop_coroutine();
            if (contPromise && contPromise->OwnerGone()) {
                cont.destroy();
                return std::noop_coroutine();
            }
            return cont;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    static void ReportUnobserved(std::exception_ptr e);
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Finds the task promise behind a handle when there is one (awaiters use it for owner checks).
template <class P>
TaskPromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<TaskPromiseBase, P>) return &h.promise();
    else return nullptr;
}

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::TaskPromiseBase {
        std::shared_ptr<State> state = std::make_shared<State>();
        promise_type() { Bind(); }
        template <class First, class... Rest>
        explicit promise_type(First& f, Rest&... r) : detail::TaskPromiseBase(f, r...) {
            Bind();
        }
        void Bind() {
            stateBase = state.get();
            stateHolder = state;
        }
        Task get_return_object() { return Task(state); }
        template <class U>
        void return_value(U&& v) {
            state->value.emplace(std::forward<U>(v));
        }
    };

    Task() = default;
    Task(const Task& o) : state_(o.state_) {}
    Task(Task&& o) noexcept : state_(std::move(o.state_)), awaiting_(std::exchange(o.awaiting_, false)) {}
    Task& operator=(Task o) noexcept {
        Forget();
        state_ = std::move(o.state_);
        awaiting_ = std::exchange(o.awaiting_, false);
        return *this;
    }
    // A frame destroyed while awaiting this task must not be resumed by it later.
    ~Task() { Forget(); }
    bool isValid() const { return state_ != nullptr; }
    bool isCompleted() const { return state_ && state_->done; }
    // The result of a completed task (rethrows what it threw).
    T result() const {
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->value;
    }

    bool await_ready() const noexcept { return !state_ || state_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        state_->continuation = h;
        state_->continuationPromise = detail::PromiseOf(h);
        awaiting_ = true;
    }
    T await_resume() {
        awaiting_ = false;
        if (!state_) return T{};
        return result();
    }

private:
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    void Forget() noexcept {
        if (awaiting_ && state_ && !state_->done) {
            state_->continuation = {};
            state_->continuationPromise = nullptr;
        }
        awaiting_ = false;
    }
    std::shared_ptr<State> state_;
    bool awaiting_ = false;
};

template <>
struct Task<void>::promise_type : detail::TaskPromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();
    promise_type() { Bind(); }
    template <class First, class... Rest>
    explicit promise_type(First& f, Rest&... r) : detail::TaskPromiseBase(f, r...) {
        Bind();
    }
    void Bind() {
        stateBase = state.get();
        stateHolder = state;
    }
    Task get_return_object() { return Task(state); }
    void return_void() {}
};

template <>
inline void Task<void>::result() const {
    if (state_->error) std::rethrow_exception(state_->error);
}
template <>
inline void Task<void>::await_resume() {
    awaiting_ = false;
    if (state_) result();
}

// A task that has already completed with this value.
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<> CompletedTask() { co_return; }

class TaskScheduler {
public:
    explicit TaskScheduler(Time& time) : time_(time) {}
    ~TaskScheduler();

    // Called by the world in the async-task phase.
    void Step();
    size_t waitingCount() const { return waits_.size(); }

    struct Wait {
        std::coroutine_handle<> handle;
        detail::TaskPromiseBase* promise;  // null for a non-task coroutine
        std::weak_ptr<bool> alive;
        double until = 0;
        int64_t sinceFrame = 0;
        std::function<bool()> predicate;
    };
    void Add(Wait w);
    Time& time() { return time_; }

    // Resumes h unless its owner is gone, in which case its frame (and the tasks awaiting it)
    // is destroyed. Used by the scheduler and by gates.
    static void ResumeOrDestroy(std::coroutine_handle<> h, detail::TaskPromiseBase* promise,
                                const std::weak_ptr<bool>& alive);

private:
    Time& time_;
    std::vector<Wait> waits_;
};

// co_await Delay(ms): milliseconds of game time.
struct Delay {
    explicit Delay(double ms) : milliseconds(ms) {}
    double milliseconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const;
};

// co_await NextFrame{}: resumes in the next frame's async-task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const;
};

// co_await Until(pred): checked once per frame in the async-task phase.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const;
};

// A gate tasks can wait at. Open resumes every waiter synchronously, in the order they came; a
// waiter whose owner is gone is destroyed instead. Closing again makes later waiters wait.
class AsyncGate {
public:
    explicit AsyncGate(bool open = false) : open_(open) {}
    ~AsyncGate();
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    bool isOpen() const { return open_; }
    void Open();
    void Close() { open_ = false; }
    size_t waiterCount() const { return waiters_.size(); }

    struct Awaiter {
        AsyncGate& gate;
        bool await_ready() const noexcept { return gate.open_; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            detail::TaskPromiseBase* p = detail::PromiseOf(h);
            gate.waiters_.push_back({h, p, p ? std::weak_ptr<bool>(p->alive) : std::weak_ptr<bool>()});
        }
        void await_resume() const noexcept {}
    };
    Awaiter Wait() { return Awaiter{*this}; }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        detail::TaskPromiseBase* promise;
        std::weak_ptr<bool> alive;
    };
    bool open_;
    std::vector<Waiter> waiters_;
};

}  // namespace engine
