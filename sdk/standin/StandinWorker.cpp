/*
 * Runs posted tasks in order of due time, either on its own thread or, in manual mode, inside Pump
 * against a clock moved by Advance. Queue, clock and flags live in a shared block under one lock,
 * which is released while a task runs so that the task can post or cancel others. Stopping clears
 * the queue for good, and later posts are dropped.
 */
#include "sdk/standin/StandinWorker.h"

#include <pthread.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace YaravoSDK::Standin {

// Held by shared_ptr from both the worker and its thread, so a detached thread still has valid
// state after the worker is gone.
struct StandinWorker::Shared {
    struct Item {
        Task task;
        std::string tag;
    };
    mutable std::mutex lock;
    std::condition_variable cv;
    std::multimap<int64_t, Item> due;  // by due time; equal times keep their posting order
    bool stopping = false;
    bool running = false;
    std::thread::id runner;
    int64_t fakeNow = 0;
    bool manual = false;

    int64_t Now() const {
        if (manual) return fakeNow;
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

StandinWorker::StandinWorker(Mode mode, std::string threadName) : mode_(mode), shared_(std::make_shared<Shared>()) {
    shared_->manual = mode == Mode::ManualPump;
    if (mode == Mode::Threaded) {
        // The thread captures the shared block and not this, which is what lets the destructor
        // detach it.
        thread_ = std::thread([s = shared_, name = std::move(threadName)] {
            // Linux allows 15 characters plus the terminator and rejects a longer name outright.
            pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
            Run(s);
        });
    }
}

StandinWorker::~StandinWorker() {
    bool busy = false;
    {
        std::lock_guard g(shared_->lock);
        shared_->stopping = true;
        shared_->due.clear();
        // Read under the same lock that sets stopping, so a thread seen as idle cannot start
        // another task before the join.
        busy = shared_->running;
    }
    shared_->cv.notify_all();
    if (!thread_.joinable()) return;
    // An idle thread ends at once; a busy one (or this very thread) is left to end on its own.
    if (busy || thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

void StandinWorker::Run(std::shared_ptr<Shared> s) {
    std::unique_lock g(s->lock);
    s->runner = std::this_thread::get_id();
    while (!s->stopping) {
        if (s->due.empty()) {
            s->cv.wait(g);
            continue;
        }
        const int64_t now = s->Now();
        auto first = s->due.begin();
        if (first->first > now) {
            // Post wakes this wait early, and the loop then looks again for the earliest task.
            s->cv.wait_for(g, std::chrono::milliseconds(first->first - now));
            continue;
        }
        Task task = std::move(first->second.task);
        s->due.erase(first);
        s->running = true;
        g.unlock();
        task();
        task = nullptr;  // its captures go before the lock is taken again
        g.lock();
        s->running = false;
        // Wakes WaitIdle, whose condition may have just become true.
        s->cv.notify_all();
    }
}

void StandinWorker::Post(Task task, int64_t delayMs, std::string tag) {
    {
        std::lock_guard g(shared_->lock);
        if (shared_->stopping) return;
        // A negative delay counts as zero. The due time is fixed at posting: 500 posted at 1000 is
        // due at 1500.
        shared_->due.emplace(shared_->Now() + std::max<int64_t>(0, delayMs), Shared::Item{std::move(task), std::move(tag)});
    }
    shared_->cv.notify_all();
}

// Only queued tasks are dropped; one already running has left the queue and finishes. IsPending
// does not see it either.
void StandinWorker::Cancel(const std::string& tag) {
    std::lock_guard g(shared_->lock);
    for (auto it = shared_->due.begin(); it != shared_->due.end();)
        it = it->second.tag == tag ? shared_->due.erase(it) : std::next(it);
}

bool StandinWorker::IsPending(const std::string& tag) const {
    std::lock_guard g(shared_->lock);
    for (auto& [when, item] : shared_->due)
        if (item.tag == tag) return true;
    return false;
}

void StandinWorker::Stop() {
    {
        std::lock_guard g(shared_->lock);
        shared_->stopping = true;
        shared_->due.clear();
    }
    shared_->cv.notify_all();
}

int64_t StandinWorker::NowMs() const {
    std::lock_guard g(shared_->lock);
    return shared_->Now();
}

bool StandinWorker::OnWorkerThread() const {
    std::lock_guard g(shared_->lock);
    return shared_->runner == std::this_thread::get_id();
}

size_t StandinWorker::Pump() {
    size_t ran = 0;
    std::unique_lock g(shared_->lock);
    // Restored at the end, so a Pump called from within a task leaves the outer runner in place.
    const std::thread::id previous = shared_->runner;
    shared_->runner = std::this_thread::get_id();
    // The queue is checked afresh each round, so a task posted without delay by another task runs
    // in the same Pump.
    while (!shared_->stopping && !shared_->due.empty() && shared_->due.begin()->first <= shared_->Now()) {
        Task task = std::move(shared_->due.begin()->second.task);
        shared_->due.erase(shared_->due.begin());
        shared_->running = true;
        g.unlock();
        task();
        task = nullptr;
        ++ran;
        g.lock();
        shared_->running = false;
    }
    shared_->runner = previous;
    return ran;
}

// Moves the manual clock only; due tasks wait for the next Pump. In threaded mode it has no effect
// on time.
void StandinWorker::Advance(int64_t ms) {
    std::lock_guard g(shared_->lock);
    shared_->fakeNow += std::max<int64_t>(0, ms);
}

// Tasks due later do not count as work, so true does not mean an empty queue; a stopped worker
// also gives true. Called from inside a task, it sees that task running and waits for the timeout
// or a stop.
bool StandinWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock g(shared_->lock);
    return shared_->cv.wait_for(g, timeout, [this] {
        const Shared& s = *shared_;
        return s.stopping || (!s.running && (s.due.empty() || s.due.begin()->first > s.Now()));
    });
}

}  // namespace YaravoSDK::Standin
