#pragma once
// Async tasks: eager C++20 coroutines driven by the frame loop.
//
//   Task<bool> Item::Explode() { co_await Delay(100); co_return true; }
//
// A task starts at once and runs synchronously to its first real suspension. Delays are in
// milliseconds of game time and resume in the async-task phase of a later frame (1 ms is the next
// frame). Awaiting a completed task does not suspend; several tasks may await the same one and
// resume in the order they began to wait. There is no cancellation call: a task whose coroutine is
// a member of an Object (a Component, a GameObject), or whose first parameter is an Object or an
// engine::Owner (also in a lambda or a member of another class), is bound to that owner and is
// destroyed, never resumed, once the owner is gone; the tasks awaiting it go with it. Other tasks
// are unowned.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"

namespace engine {

class Routine;
struct WaitFrame;
struct WaitEndOfFrame;
struct WaitSeconds;
struct WaitRealSeconds;
struct WaitUntil;
struct WaitRoutine;

// First parameter of a free coroutine that should be bound to an object.
struct Owner {
    Ref<Object> ref;
    Owner(Object* o) : ref(o) {}
    Owner(Object& o) : ref(&o) {}
};

namespace detail {

struct TaskPromiseBase;

// A suspended coroutine and how to tell whether it may still be resumed.
struct Suspended {
    std::coroutine_handle<> handle;
    TaskPromiseBase* promise = nullptr;  // null for a coroutine that is not a task
    std::weak_ptr<bool> alive;           // expires with the task's frame
};

// Resumes s unless its frame is gone or its owner is; a task whose owner is gone is destroyed
// (taking the tasks that await it along).
void ResumeOrDestroy(const Suspended& s);
// The same check without resuming: true when s may be resumed; destroys it when its owner is gone.
bool MayResume(const Suspended& s);

struct TaskStateBase {
    bool done = false;
    std::exception_ptr error;
    std::vector<Suspended> awaiters;
    void RemoveAwaiter(std::coroutine_handle<> h) {
        std::erase_if(awaiters, [h](const Suspended& s) { return s.handle == h; });
    }
};

template <class A>
inline constexpr bool kIsRoutineWait =
    std::same_as<std::remove_cvref_t<A>, Routine> || std::same_as<std::remove_cvref_t<A>, WaitFrame> ||
    std::same_as<std::remove_cvref_t<A>, WaitEndOfFrame> || std::same_as<std::remove_cvref_t<A>, WaitSeconds> ||
    std::same_as<std::remove_cvref_t<A>, WaitRealSeconds> || std::same_as<std::remove_cvref_t<A>, WaitUntil> ||
    std::same_as<std::remove_cvref_t<A>, WaitRoutine>;

struct TaskPromiseBase {
    Ref<Object> owner;
    bool bound = false;
    bool completed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    TaskStateBase* stateBase = nullptr;
    std::shared_ptr<TaskStateBase> stateHolder;  // keeps the state readable in the destructor

    TaskPromiseBase() = default;
    // The coroutine's parameters, with the object first for a member: bound to that object when
    // it is an Object, else to an Owner written first (after the object of a member or a lambda).
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&... rest) {
        using F = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Object, F>) {
            BindTo(Ref<Object>(const_cast<F*>(std::addressof(first))));
        } else if constexpr (std::is_same_v<F, Owner>) {
            BindTo(first.ref);
        } else if constexpr (sizeof...(Rest) > 0) {
            BindToOwnerAfterObject(rest...);
        }
    }
    ~TaskPromiseBase();

    bool OwnerGone() const { return bound && !owner.IsAlive(); }
    void BindTo(Ref<Object> o) {
        owner = o;
        bound = true;
    }
    template <class Second, class... Rest>
    void BindToOwnerAfterObject(Second& second, Rest&...) {
        if constexpr (std::is_same_v<std::remove_cvref_t<Second>, Owner>) BindTo(second.ref);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { stateBase->error = std::current_exception(); }

    // Routine waits are resumed by the routine scheduler, which knows nothing of tasks.
    template <class A>
    A&& await_transform(A&& a) noexcept {
        static_assert(!kIsRoutineWait<A>, "a task awaits Delay, NextFrame, Until, gates and tasks, not routine waits");
        return std::forward<A>(a);
    }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            p.completed = true;
            TaskStateBase* st = p.stateBase;
            st->done = true;
            std::vector<Suspended> awaiters = std::move(st->awaiters);
            st->awaiters.clear();
            if (st->error && awaiters.empty()) ReportUnobserved(st->error);
            h.destroy();  // nothing below touches the frame or the state
            // Every awaiter goes on, in the order it came; the last one continues on this stack.
            for (size_t i = 0; i + 1 < awaiters.size(); ++i) ResumeOrDestroy(awaiters[i]);
            if (!awaiters.empty() && MayResume(awaiters.back())) return awaiters.back().handle;
            return std::noop_coroutine();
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

template <class P>
Suspended SuspendedOf(std::coroutine_handle<P> h) {
    TaskPromiseBase* p = PromiseOf(h);
    return Suspended{h, p, p ? std::weak_ptr<bool>(p->alive) : std::weak_ptr<bool>()};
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
    // Copies and moves share the task; an await in progress stays with the object it began on.
    Task(const Task& o) : state_(o.state_) {}
    Task(Task&& o) noexcept : state_(std::move(o.state_)) {}
    Task& operator=(Task o) noexcept {
        state_ = std::move(o.state_);
        return *this;
    }
    // A frame destroyed while awaiting through this object must not be resumed by the task later.
    ~Task() {
        if (awaited_ && !awaited_->done) awaited_->RemoveAwaiter(awaiter_);
    }
    bool isValid() const { return state_ != nullptr; }
    bool isCompleted() const { return state_ && state_->done; }
    bool isFaulted() const { return state_ && state_->done && state_->error; }
    // The result of a completed task (rethrows what it threw). Asking an empty or unfinished task
    // is a programming error and throws std::logic_error.
    T result() const { return ResultOf(state_.get()); }

    // An empty task is "ready" so that awaiting it fails at once with the error of result().
    bool await_ready() const noexcept { return !state_ || state_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        state_->awaiters.push_back(detail::SuspendedOf(h));
        awaited_ = state_;
        awaiter_ = h;
    }
    T await_resume() {
        std::shared_ptr<State> awaited = std::exchange(awaited_, nullptr);
        awaiter_ = {};
        return ResultOf(awaited ? awaited.get() : state_.get());
    }

private:
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    static T ResultOf(const State* s) {
        if (!s) throw std::logic_error("result() of an empty task");
        if (!s->done) throw std::logic_error("result() of a task that has not completed");
        if (s->error) std::rethrow_exception(s->error);
        if constexpr (!std::is_void_v<T>) return *s->value;
    }
    std::shared_ptr<State> state_;
    // The task this object is suspended on, and who waits, while an await is in progress.
    std::shared_ptr<State> awaited_;
    std::coroutine_handle<> awaiter_;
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
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Called by the world in the async-task phase: due waits resume in the order they began.
    // A bound task whose owner is gone is destroyed here, whatever it waits for.
    void Step();
    size_t waitingCount() const { return waits_.size(); }

    struct Wait {
        detail::Suspended task;
        double until = 0;
        int64_t sinceFrame = 0;
        std::function<bool()> predicate;
    };
    void Add(Wait w);
    Time& time() { return time_; }

private:
    Time& time_;
    std::vector<Wait> waits_;
    // Scratch lists of Step, kept so that a steady frame allocates nothing.
    std::vector<Wait> pass_, keep_;
};

// co_await Delay(ms): milliseconds of game time (0 or less: the next frame).
struct Delay {
    explicit Delay(double ms) : milliseconds(ms) {}
    double milliseconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(detail::Suspended s) const;
};

// co_await NextFrame{}: resumes in the next frame's async-task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(detail::Suspended s) const;
};

// co_await Until(pred): checked at once, then once per frame in the async-task phase. A missing
// predicate is reported and does not suspend.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Suspend(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
    void Suspend(detail::Suspended s) const;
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
            gate.waiters_.push_back(detail::SuspendedOf(h));
        }
        void await_resume() const noexcept {}
    };
    Awaiter Wait() { return Awaiter{*this}; }

private:
    bool open_;
    std::vector<detail::Suspended> waiters_;
};

}  // namespace engine
