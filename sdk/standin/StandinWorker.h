#pragma once
// The stand-in SDK's timed task queue. Threaded, one named thread runs the tasks as they fall
// due; in manual-pump mode there is no thread and a test runs due tasks itself with Pump, on a
// clock it moves with Advance.
//
// Stopping never waits for a task that is running: that task may be blocked in a snapshot
// request that only the main thread can serve, and the main thread may be the one stopping.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace YaravoSDK::Standin {

class StandinWorker {
public:
    using Task = std::function<void()>;
    enum class Mode { Threaded, ManualPump };

    StandinWorker(Mode mode, std::string threadName);
    ~StandinWorker();
    StandinWorker(const StandinWorker&) = delete;
    StandinWorker& operator=(const StandinWorker&) = delete;

    // Runs task once delayMs have passed. A tag lets a later Cancel drop it while it waits.
    void Post(Task task, int64_t delayMs = 0, std::string tag = {});
    void Cancel(const std::string& tag);
    bool IsPending(const std::string& tag) const;
    // Drops every waiting task; the thread ends after the task it is running, if any.
    void Stop();

    Mode mode() const { return mode_; }
    int64_t NowMs() const;
    bool OnWorkerThread() const;

    // Manual-pump mode: runs every task due by the clock on the calling thread (including those
    // that fall due meanwhile); the number run.
    size_t Pump();
    void Advance(int64_t ms);
    // Threaded mode: waits until no task is running and none is due. False on time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> s);
    Mode mode_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace YaravoSDK::Standin
