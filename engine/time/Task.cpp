#include "engine/time/Task.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {
namespace detail {

TaskPromiseBase::~TaskPromiseBase() {
    *alive = false;
    // Destroyed before completing (its owner is gone, or the world shut down): whoever awaited it
    // would wait for ever, so it goes too.
    if (!completed && stateHolder && stateHolder->continuation) {
        auto cont = std::exchange(stateHolder->continuation, {});
        stateHolder->continuationPromise = nullptr;
        cont.destroy();
    }
}

void TaskPromiseBase::ReportUnobserved(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Error(std::string("task ended by an exception nobody awaited: ") + ex.what());
    } catch (...) {
        Log::Error("task ended by an unknown exception nobody awaited");
    }
}

}  // namespace detail

namespace {
TaskScheduler& Scheduler() { return World::Current().tasks(); }

TaskScheduler::Wait MakeWait(std::coroutine_handle<> h, detail::TaskPromiseBase* p) {
    TaskScheduler::Wait w;
    w.handle = h;
    w.promise = p;
    if (p) w.alive = p->alive;
    w.sinceFrame = Scheduler().time().frameCount();
    return w;
}
}  // namespace

void Delay::Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const {
    auto w = MakeWait(h, p);
    w.until = Scheduler().time().time() + milliseconds / 1000.0;
    Scheduler().Add(std::move(w));
}

void NextFrame::Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const {
    auto w = MakeWait(h, p);
    w.until = Scheduler().time().time();
    Scheduler().Add(std::move(w));
}

void Until::Suspend(std::coroutine_handle<> h, detail::TaskPromiseBase* p) const {
    auto w = MakeWait(h, p);
    w.predicate = predicate;
    Scheduler().Add(std::move(w));
}

void TaskScheduler::Add(Wait w) { waits_.push_back(std::move(w)); }

void TaskScheduler::ResumeOrDestroy(std::coroutine_handle<> h, detail::TaskPromiseBase* promise,
                                    const std::weak_ptr<bool>& alive) {
    if (promise) {
        if (alive.expired()) return;  // its frame is already gone
        if (promise->OwnerGone()) {
            h.destroy();
            return;
        }
    }
    h.resume();
}

void TaskScheduler::Step() {
    // Waits added while this pass runs belong to a later frame.
    std::vector<Wait> pass;
    pass.swap(waits_);
    std::vector<Wait> keep;
    int64_t frame = time_.frameCount();
    double now = time_.time();
    for (size_t i = 0; i < pass.size(); ++i) {
        Wait& w = pass[i];
        if (w.promise && w.alive.expired()) continue;
        bool due = frame > w.sinceFrame && (w.predicate ? w.predicate() : now >= w.until);
        if (!due) {
            keep.push_back(std::move(w));
            continue;
        }
        ResumeOrDestroy(w.handle, w.promise, w.alive);
    }
    // Keep the arrival order: older waits first, then those added during the pass.
    for (auto& w : waits_) keep.push_back(std::move(w));
    waits_.swap(keep);
}

TaskScheduler::~TaskScheduler() {
    // Destroy suspended task frames so nothing leaks at shutdown; each takes its awaiters along.
    while (!waits_.empty()) {
        Wait w = std::move(waits_.back());
        waits_.pop_back();
        if (w.promise && !w.alive.expired()) w.handle.destroy();
    }
}

AsyncGate::~AsyncGate() {
    auto waiters = std::move(waiters_);
    for (auto& w : waiters)
        if (w.promise && !w.alive.expired()) w.handle.destroy();
}

void AsyncGate::Open() {
    open_ = true;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& w : waiters) TaskScheduler::ResumeOrDestroy(w.handle, w.promise, w.alive);
}

}  // namespace engine
