/*
 * Runs coroutines across frames by recording what each one waits for. Start registers a routine
 * and runs it to its first wait, whose await_suspend calls SetWait to store the suspended handle
 * and its condition in the entry running_ points to. Each later pass asks Due about the entries
 * and lets Resume continue those that are ready. Stopping only marks an entry; Sweep frees marked
 * ones when no routine is executing and no pass is under way. The waits find the scheduler through
 * World::Current(), so the current world must be the one running the routine.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

// Called while the exception is being handled, so the bare throw raises it again to learn its
// type. It ends here: the coroutine goes on to its final suspend, and a parent awaiting it
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

namespace {
RoutineScheduler& Scheduler() { return World::Current().routines(); }
}  // namespace

void WaitFrame::await_suspend(std::coroutine_handle<> h) const {
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::Frame, 0, nullptr);
}
void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::EndOfFrame, 0, nullptr);
}
void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::Seconds, World::Current().time().time() + seconds, nullptr);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::RealSeconds,
                        World::Current().time().unscaledTime() + seconds, nullptr);
}
bool WaitUntil::await_ready() const {
    if (!predicate) {
        Log::Error("WaitUntil was given no predicate; it does not wait");
        return true;
    }
    // If this already holds, the routine carries on without suspending, in the same frame.
    return predicate();
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::Predicate, 0, predicate);
}
// An id that is unknown or already stopped counts as ended, so there is no wait.
bool WaitRoutine::await_ready() const { return !Scheduler().IsRunning(id); }
void WaitRoutine::await_suspend(std::coroutine_handle<> h) const {
    // Copied so that the stored predicate depends on the id alone and not on this wait object.
    RoutineId target = id;
    Scheduler().SetWait(h, RoutineScheduler::WaitKind::Predicate, 0,
                        [target] { return !World::Current().routines().IsRunning(target); });
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying the roots destroys any nested child frames they hold.
    entries_.clear();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    // An empty or finished routine gets no entry, and the caller receives a default id.
    if (routine.done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = RoutineId{nextId_++};
    entry->owner = Ref<Component>(&owner);
    entry->leaf = routine.h_;
    entry->root = std::move(routine);
    // The entry lives on the heap, so this pointer holds even if the routine starts others and
    // entries_ reallocates.
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    RoutineId id = e->id;
    Resume(*e);
    return id;
}

void RoutineScheduler::Resume(Entry& e) {
    // Routines nest when one calls Start on another: the inner one takes over running_, and the
    // outer one gets it back afterwards so that its next wait reaches its own entry.
    Entry* previous = running_;
    running_ = &e;
    e.running = true;
    // Cleared before running; the next wait sets it again through SetWait. An entry left at None
    // is never due.
    e.kind = WaitKind::None;
    // Taken out first because SetWait may replace e.leaf during the resume.
    auto leaf = e.leaf;
    leaf.resume();
    e.running = false;
    running_ = previous;
    // The root is done only when the outermost coroutine has ended. A child that finishes passes
    // control to its parent within the same resume.
    if (e.root.done()) e.stopRequested = true;
}

void RoutineScheduler::SetWait(std::coroutine_handle<> leaf, WaitKind kind, double value,
                               std::function<bool()> pred) {
    if (!running_) {
        Log::Error("a routine wait was awaited outside a routine; it will never resume");
        return;
    }
    // Inside a nested co_await this is the child's handle, so the next Resume enters the child
    // directly and not the root.
    running_->leaf = leaf;
    running_->kind = kind;
    running_->until = value;
    running_->predicate = std::move(pred);
    running_->sinceFrame = time_.frameCount();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->stopRequested = true;
    // Does nothing while a routine or pass is active; the mark alone already makes IsRunning
    // return false.
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    Ref<Component> r(const_cast<Component*>(&owner));
    for (auto& e : entries_)
        if (e->owner == r) e->stopRequested = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->stopRequested;
    return false;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](auto& e) { return !e->stopRequested; }));
}

bool RoutineScheduler::Due(const Entry& e, bool endOfFrame) const {
    if (e.stopRequested || e.running) return false;
    // Everything but the end-of-frame wait resumes in a later frame than the one it began in.
    bool laterFrame = !endOfFrame && time_.frameCount() > e.sinceFrame;
    switch (e.kind) {
        case WaitKind::EndOfFrame:
            // One begun during this end-of-frame pass is behind the pass, so it waits a frame.
            return endOfFrame;
        case WaitKind::Frame:
            // A wait begun in frame 7 is due once frameCount reaches 8, so a loop around WaitFrame
            // runs once per frame.
            return laterFrame;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding: for a wait until 10.5, a clock that summed to
            // 10.4999999999 is due now and not a frame later.
            return laterFrame && time_.time() + Time::kEpsilon >= e.until;
        case WaitKind::RealSeconds:
            return laterFrame && time_.unscaledTime() + Time::kEpsilon >= e.until;
        case WaitKind::Predicate:
            return laterFrame && e.predicate && e.predicate();
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::RunPass(bool endOfFrame) {
    // Snapshot: routines started during this pass wait for the next one. Entries are only freed
    // by the sweep at the end, so the pointers stay valid even when a predicate stops routines.
    snapshot_.clear();
    for (auto& e : entries_) snapshot_.push_back(e.get());
    inPass_ = true;
    for (Entry* e : snapshot_) {
        // Tested again here because a routine resumed earlier in this pass may have stopped this
        // one.
        if (e->stopRequested) continue;
        // A dead owner is noticed here, before Due, so neither the predicate nor the routine runs
        // again after the owner is gone.
        if (!e->owner.IsAlive()) {
            e->stopRequested = true;
            continue;
        }
        if (Due(*e, endOfFrame)) Resume(*e);
    }
    inPass_ = false;
    snapshot_.clear();
    Sweep();
}

void RoutineScheduler::Step() { RunPass(false); }
void RoutineScheduler::StepEndOfFrame() { RunPass(true); }

void RoutineScheduler::Sweep() {
    // Never free a frame that is executing or that a running pass still holds; they go next sweep.
    if (running_ || inPass_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopRequested; });
}

}  // namespace engine
