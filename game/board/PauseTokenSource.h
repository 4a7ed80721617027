#pragma once
// An awaitable pause gate that the halves of one rocket or combo share to lock their paths,
// launch and finish together. Pausing twice keeps the first pause; opening resumes every waiter
// at once, in the order they came, on the caller's stack (so no waiter is left a frame behind).
// Waiting on an open gate, or through a token without a gate, does not suspend.
//
// A waiter holds its gate (through its token); a gate that is never opened keeps its waiters
// suspended, so every effect opens the gates it closes.
#include <coroutine>
#include <memory>

#include "engine/time/Task.h"

namespace Quorvel {

class PauseTokenSource;

class PauseToken {
public:
    // co_await token.WaitWhilePausedAsync(): the awaiting task itself waits at the gate.
    struct Awaiter {
        std::shared_ptr<PauseTokenSource> source;
        bool await_ready() const noexcept;
        template <class P>
        void await_suspend(std::coroutine_handle<P> h);
        void await_resume() const noexcept {}
    };

    PauseToken() = default;
    explicit PauseToken(std::shared_ptr<PauseTokenSource> source) : source_(std::move(source)) {}

    bool IsPaused() const;
    Awaiter WaitWhilePausedAsync() const { return Awaiter{source_}; }

private:
    std::shared_ptr<PauseTokenSource> source_;
};

class PauseTokenSource : public std::enable_shared_from_this<PauseTokenSource> {
public:
    static std::shared_ptr<PauseTokenSource> Create(bool paused = false);

    bool IsPaused() const { return !gate_.isOpen(); }
    void SetIsPaused(bool paused);
    PauseToken Token() { return PauseToken(shared_from_this()); }
    PauseToken::Awaiter WaitWhilePausedAsync() { return Token().WaitWhilePausedAsync(); }

private:
    friend struct PauseToken::Awaiter;
    PauseTokenSource() : gate_(true) {}
    engine::AsyncGate gate_;
};

inline bool PauseToken::Awaiter::await_ready() const noexcept { return !source || !source->IsPaused(); }

template <class P>
void PauseToken::Awaiter::await_suspend(std::coroutine_handle<P> h) {
    source->gate_.Wait().await_suspend(h);
}

}  // namespace Quorvel
