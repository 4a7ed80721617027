#include "engine/time/Task.h"

#include <iterator>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {
namespace detail {

TaskPromiseBase::~TaskPromiseBase() {
    alive.reset();  // from here on nobody may resume this frame
    // Destroyed before completing (its owner is gone, or the world shut down): whoever awaited it
    // would wait for ever, so the tasks among them go too. A foreign coroutine is left alone, as
    // its frame is not ours to free.
    if (completed || !stateHolder) return;
    std::vector<Suspended> awaiters = std::move(stateHolder->awaiters);
    stateHolder->awaiters.clear();
    for (auto& a : awaiters)
        if (a.promise && !a.alive.expired()) a.handle.destroy();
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

bool MayResume(const Suspended& s) {
    if (!s.promise) return true;
    if (s.alive.expired()) return false;  // its frame is already gone
    if (s.promise->OwnerGone()) {
        s.handle.destroy();
        return false;
    }
    return true;
}

void ResumeOrDestroy(const Suspended& s) {
    if (MayResume(s)) s.handle.resume();
}

}  // namespace detail

namespace {
TaskScheduler& Scheduler() { return World::Current().tasks(); }

TaskScheduler::Wait MakeWait(detail::Suspended s) {
    TaskScheduler::Wait w;
    w.task = std::move(s);
    w.sinceFrame = Scheduler().time().frameCount();
    w.until = Scheduler().time().time();
    return w;
}
}  // namespace

void Delay::Suspend(detail::Suspended s) const {
    auto w = MakeWait(std::move(s));
    if (milliseconds > 0) w.until += milliseconds / 1000.0;
    Scheduler().Add(std::move(w));
}

void NextFrame::Suspend(detail::Suspended s) const { Scheduler().Add(MakeWait(std::move(s))); }

bool Until::await_ready() const {
    if (!predicate) {
        Log::Error("Until was given no predicate; it does not wait");
        return true;
    }
    return predicate();
}

void Until::Suspend(detail::Suspended s) const {
    auto w = MakeWait(std::move(s));
    w.predicate = predicate;
    Scheduler().Add(std::move(w));
}

void TaskScheduler::Add(Wait w) { waits_.push_back(std::move(w)); }

void TaskScheduler::Step() {
    // Waits added while this pass runs (into waits_) belong to a later frame.
    pass_.swap(waits_);
    const int64_t frame = time_.frameCount();
    const double now = time_.time() + Time::kEpsilon;
    for (Wait& w : pass_) {
        // The owner check comes before the predicate, which may read the owner's members.
        if (!detail::MayResume(w.task)) continue;
        bool due = frame > w.sinceFrame && (w.predicate ? w.predicate() : now >= w.until);
        if (due) detail::ResumeOrDestroy(w.task);  // the predicate may have destroyed the owner
        else keep_.push_back(std::move(w));
    }
    pass_.clear();
    // Keep the arrival order: older waits first, then those added during the pass.
    keep_.insert(keep_.end(), std::make_move_iterator(waits_.begin()), std::make_move_iterator(waits_.end()));
    waits_.swap(keep_);
    keep_.clear();
}

TaskScheduler::~TaskScheduler() {
    // Destroy suspended task frames so nothing leaks at shutdown; each takes its awaiters along.
    while (!waits_.empty()) {
        Wait w = std::move(waits_.back());
        waits_.pop_back();
        if (w.task.promise && !w.task.alive.expired()) w.task.handle.destroy();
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
    for (auto& w : waiters) detail::ResumeOrDestroy(w);
}

}  // namespace engine
