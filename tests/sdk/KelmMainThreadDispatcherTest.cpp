/*
 * Tests the queue that carries work from SDK threads to the main thread. Enqueue() leaves an
 * action for the driver object to run in the next frame, while EnqueueBlocking() also makes the
 * caller wait until the action has run or has been given up. InitializeOnMainThread() must come
 * first: it creates the driver, and without one events are dropped and blocking calls throw.
 * Queued events outlive the driver, but its waiters must be freed when it goes. Worker threads are
 * joined, or PendingCount() is polled, before a frame is stepped, so that the tests know what is
 * queued.
 */
#include "sdk/KelmMainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "tests/sdk/SdkTestSupport.h"

namespace YaravoSDK {
namespace {

using namespace std::chrono_literals;
using testing::BridgeTest;
using testing::LogRecorder;
using D = KelmMainThreadDispatcher;

// Two tests compare the whole captured stderr with this line, including its line break, so a
// second line of output would fail them too.
constexpr const char* kDroppedLine =
    "[YaravoSDK] dispatcher is not initialized; initialize YaravoSdkKelm on Kelm main thread before callbacks.\n";

class DispatcherTest : public BridgeTest {};

TEST_F(DispatcherTest, BeforeInitialisationEventsAreDroppedWithOneLineAndBlockingCallsThrow) {
    ::testing::internal::CaptureStderr();
    bool ran = false;
    EXPECT_NO_THROW(D::Enqueue([&] { ran = true; }));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), kDroppedLine);

    std::string message;
    // The exception is caught inside the thread, because one that escaped a std::thread would end
    // the process. The join comes before message is read.
    std::thread([&] {
        try {
            D::EnqueueBlocking([] {});
        } catch (const InvalidOperationError& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "YaravoSDK dispatcher is not initialized on Kelm main thread.");

    ASSERT_TRUE(D::InitializeOnMainThread());
    Frame();
    EXPECT_FALSE(ran) << "a dropped event must not turn up later";
}

TEST_F(DispatcherTest, DriverIsOnePersistentObjectMadeOnce) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    // A second initialisation succeeds but makes no second driver.
    ASSERT_TRUE(D::InitializeOnMainThread());
    auto drivers = world().FindObjectsOfType<D::DispatcherDriver>();
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_EQ(drivers[0]->gameObject().name(), "YaravoSdkDispatcher");
    EXPECT_EQ(drivers[0]->gameObject().scene(), &world().scenes().persistentScene());
    world().scenes().LoadScene("Main");  // a single load keeps the persistent holder
    Frame();
    EXPECT_EQ(world().FindObjectsOfType<D::DispatcherDriver>().size(), 1u);
}

TEST_F(DispatcherTest, OtherThreadIsRefusedAsMainThreadAndChangesNothing) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    // Both start with the wrong answer, so a worker that never wrote them would fail the test.
    bool fromWorker = true, workerIsMain = true;
    std::thread([&] {
        fromWorker = D::InitializeOnMainThread();
        workerIsMain = D::IsMainThread();
    }).join();
    EXPECT_FALSE(fromWorker);
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(D::IsMainThread());
}

TEST_F(DispatcherTest, OnMainThreadBlockingRunsInlineAndItsExceptionReachesTheCaller) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    bool ran = false;
    // The main thread is the one that runs frames, so waiting here would never end; the action is
    // run directly and its exception goes straight to the caller.
    D::EnqueueBlocking([&] { ran = true; });
    EXPECT_TRUE(ran) << "no frame was needed";
    EXPECT_THROW(D::EnqueueBlocking([] { throw std::runtime_error("boom"); }), std::runtime_error);
}

TEST_F(DispatcherTest, ActionsFromTwoThreadsRunNextFrameInQueueOrderPastAThrowingOne) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    LogRecorder logs;
    std::vector<std::string> order;
    // The first thread is joined before the second starts, which fixes the order as A, B. A's
    // exception is logged and must not keep B from running.
    std::thread([&] { D::Enqueue([&] { order.push_back("A"); throw std::runtime_error("A failed"); }); }).join();
    std::thread([&] { D::Enqueue([&] { order.push_back("B"); }); }).join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(logs.Errors("[YaravoSDK] dispatch error: A failed"), 1);
}

TEST_F(DispatcherTest, ActionQueuedByAnActionRunsInTheSameFrame) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    int64_t ranInFrame = -1;
    D::Enqueue([&] { D::Enqueue([&] { ranInFrame = world().time().frameCount(); }); });
    Frame();
    // frameCount() still names the frame just stepped, so equality shows that the inner action did
    // not wait for another one.
    EXPECT_EQ(ranInFrame, world().time().frameCount());
    EXPECT_EQ(D::PendingCount(), 0u);
}

// SDK threads that keep queueing must not hold the frame loop: what they queue while a drain runs
// waits for the next frame, in its order, behind nothing the drain's own actions queue.
TEST_F(DispatcherTest, WhatOtherThreadsQueueDuringADrainRunsAtTheNextFrame) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    std::vector<std::string> order;
    D::Enqueue([&] {
        order.push_back("first");
        // This thread is joined inside the action, so its entry is queued before the action's own.
        // It still runs a frame later, because the running drain takes in only what its own thread
        // adds.
        std::thread([&] { D::Enqueue([&] { order.push_back("from another thread"); }); }).join();
        D::Enqueue([&] { order.push_back("queued by the first"); });
    });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "queued by the first"}));
    EXPECT_EQ(D::PendingCount(), 1u);
    Frame();
    EXPECT_EQ(order.back(), "from another thread");
    EXPECT_EQ(D::PendingCount(), 0u);
}

TEST_F(DispatcherTest, BlockingCallerWaitsForTheFrameAndIsReleasedWhenTheActionThrows) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    LogRecorder logs;
    std::thread::id ranOn;
    std::string answer = "{}";
    // std::launch::async forces real threads; a deferred call would not start until get() and
    // would then run on the main thread.
    auto served = std::async(std::launch::async, [&] { D::EnqueueBlocking([&] { ranOn = std::this_thread::get_id(); answer = "built"; }); });
    auto failed = std::async(std::launch::async, [&] { D::EnqueueBlocking([] { throw std::runtime_error("provider broke"); }); });
    while (D::PendingCount() < 2) std::this_thread::yield();
    EXPECT_EQ(served.wait_for(20ms), std::future_status::timeout) << "released before the main thread ran it";
    Frame();
    ASSERT_EQ(served.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(failed.wait_for(5s), std::future_status::ready);
    // Unlike a call made on the main thread, a queued action throws on another thread than its
    // caller's, and the exception ends in the log.
    EXPECT_NO_THROW(failed.get()) << "the caller never sees the action's exception";
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(answer, "built");
    EXPECT_EQ(logs.Errors("[YaravoSDK] dispatch error: provider broke"), 1);
}

TEST_F(DispatcherTest, DestroyedDriverReleasesQueuedWaitersAndLaterCallsFailFast) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    constexpr int kWaiters = 4;
    std::atomic<int> actionsRun{0};
    std::vector<std::future<void>> waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.push_back(std::async(std::launch::async, [&] { D::EnqueueBlocking([&] { ++actionsRun; }); }));
    // An ordinary event is queued beside the four waiters to show the difference: waiters are
    // given up with the driver, while the event stays for the next one.
    bool eventRan = false;
    D::Enqueue([&] { eventRan = true; });
    while (D::PendingCount() < kWaiters + 1) std::this_thread::yield();

    world().FindObjectOfType<D::DispatcherDriver>()->gameObject().Destroy();
    Frame();  // a driver being destroyed drains no more; it goes at the end of this frame
    for (auto& w : waiters) ASSERT_EQ(w.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(actionsRun.load(), 0) << "released as failed, not run";
    EXPECT_FALSE(eventRan);

    // With the driver gone, new blocking calls are refused at once and events are dropped.
    auto late = std::async(std::launch::async, [] { D::EnqueueBlocking([] {}); });
    ASSERT_EQ(late.wait_for(5s), std::future_status::ready);
    EXPECT_THROW(late.get(), InvalidOperationError);
    ::testing::internal::CaptureStderr();
    D::Enqueue([] {});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), kDroppedLine);

    // The next initialisation makes a new driver, which delivers the event that had arrived.
    ASSERT_TRUE(D::InitializeOnMainThread());
    EXPECT_NE(world().Find("YaravoSdkDispatcher"), nullptr);
    Frame();
    EXPECT_TRUE(eventRan);
    // The waiters' actions stay given up even with a new driver: their callers have returned, and
    // locals such actions refer to may be gone.
    EXPECT_EQ(actionsRun.load(), 0);
}

TEST_F(DispatcherTest, WaitersStillQueuedWhenTheWorldGoesAreReleasedWithoutRunning) {
    ASSERT_TRUE(D::InitializeOnMainThread());
    std::atomic<bool> ran{false};
    std::string answer = "{}";
    auto waiter = std::async(std::launch::async, [&] {
        D::EnqueueBlocking([&] {
            ran = true;
            answer = "built";
        });
        // EnqueueBlocking() returns normally when it is released without running the action, so
        // the caller's answer must hold a usable value beforehand.
        return answer;
    });
    while (D::PendingCount() < 1) std::this_thread::yield();
    DestroyWorld();  // quitting: no frame will come again
    ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiter.get(), "{}") << "released with its preset answer";
    EXPECT_FALSE(ran.load());
}

}  // namespace
}  // namespace YaravoSDK
