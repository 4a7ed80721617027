// Many threads against the dispatcher and the stand-in at once, with a frame loop on the test's
// main thread. Run under ThreadSanitizer in CI (label "stress"); each test stops by itself within
// its time guard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/JSONObject.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/PurchaseResult.h"
#include "sdk/YaravoSdkKelm.h"
#include "tests/sdk/standin/StandinFixture.h"

namespace YaravoSDK {
namespace {

using namespace std::chrono_literals;
using D = KelmMainThreadDispatcher;
using testing::BridgeTest;
using testing::LogRecorder;
using testing::StandinTest;

// Deadline for the loops below that run frames, so a lost event or a stuck caller fails an
// assertion instead of hanging the run.
constexpr auto kGuard = 20s;

// What one handler saw: per producer, the sequence numbers in arrival order.
struct Seen {
    std::map<int, std::vector<int>> byThread;
    // Takes no lock, so it relies on handlers running on the thread that runs the frames. A
    // payload {"t":3,"seq":17} appends 17 to byThread[3].
    void Add(const std::string& payload) {
        JSONObject p(payload);
        byThread[static_cast<int>(p["t"]->n())].push_back(static_cast<int>(p["seq"]->n()));
    }
};

class DispatcherStress : public BridgeTest {};

// Producers pass a two-step gate: each sends its early events and reports ready, then waits for
// go, which is set only once the dispatcher is initialised. That splits the events cleanly into
// those that must be dropped and those that must all arrive.
TEST_F(DispatcherStress, EveryEventAfterInitialisationArrivesOnceAndInOrderPerThread) {
    constexpr int kThreads = 8, kEvents = 10000, kEarly = 5;
    Seen always;  // registered for the whole run
    YaravoSdkKelm::OnEvent += SdkEventHandler(&always, [&](const std::string&, const std::string& p) { always.Add(p); });

    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    auto send = [](int t, int seq) {
        std::string payload = "{\"t\":" + std::to_string(t) + ",\"seq\":" + std::to_string(seq) + "}";
        // The closure holds its own copy of the payload, because it runs in a later frame, after
        // send has returned.
        D::Enqueue([payload] { YaravoSdkKelm::Emit("Stress", payload); });
    };
    ::testing::internal::CaptureStderr();
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            // Early events are numbered -1 to -5, so one that got through would break the check
            // that each thread's sequence starts at 0.
            for (int i = 0; i < kEarly; ++i) send(t, -1 - i);  // before the driver exists: dropped
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEvents; ++i) send(t, i);
        });
    while (ready < kThreads) std::this_thread::yield();
    // The capture ends only after every producer has reported ready, so it holds the output of all
    // the early sends.
    const std::string dropped = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(D::InitializeOnMainThread());
    go = true;

    // Frames on this thread, with extra handlers coming and going between them.
    std::mt19937 rng(7);
    // Handlers keep raw pointers to these, so each Seen is allocated on its own and stays put when
    // the vector grows. They outlive their subscriptions to be checked at the end.
    std::vector<std::unique_ptr<Seen>> extras;
    std::vector<SdkEventHandler> subscribed;
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    auto delivered = [&] {
        size_t n = 0;
        for (auto& [t, seqs] : always.byThread) n += seqs.size();
        return n;
    };
    bool joined = false;
    while (!joined || D::PendingCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "delivered " << delivered();
        // About a third of the rounds add a handler, a third remove the oldest one and a third
        // change nothing. The fixed seed repeats the draws, though thread timing still varies.
        if (rng() % 3 == 0) {
            extras.push_back(std::make_unique<Seen>());
            Seen* s = extras.back().get();
            subscribed.emplace_back(s, [s](const std::string&, const std::string& p) { s->Add(p); });
            YaravoSdkKelm::OnEvent += subscribed.back();
        } else if (!subscribed.empty() && rng() % 2 == 0) {
            YaravoSdkKelm::OnEvent -= subscribed.front();
            subscribed.erase(subscribed.begin());
        }
        Frame();
        // Once delivered and pending events add up to 80000, every producer has made its last
        // send, so join returns promptly. With 79990 delivered and 10 pending the threads are
        // joined, and the loop goes on until the queue is empty.
        if (!joined && delivered() + D::PendingCount() >= static_cast<size_t>(kThreads) * kEvents) {
            for (auto& p : producers) p.join();
            joined = true;
        }
    }
    for (auto& h : subscribed) YaravoSdkKelm::OnEvent -= h;
    YaravoSdkKelm::OnEvent -= SdkEventHandler(&always, nullptr);

    // Expects one line for each dropped event: 8 threads times 5 makes 40.
    size_t droppedLines = 0;
    for (char c : dropped) droppedLines += c == '\n';
    EXPECT_EQ(droppedLines, static_cast<size_t>(kThreads) * kEarly);
    ASSERT_EQ(always.byThread.size(), static_cast<size_t>(kThreads));
    for (auto& [t, seqs] : always.byThread) {
        ASSERT_EQ(seqs.size(), static_cast<size_t>(kEvents)) << "thread " << t;
        for (int i = 0; i < kEvents; ++i) ASSERT_EQ(seqs[i], i) << "thread " << t;
    }
    // A late handler may start and stop anywhere, so only the steps are checked: 412, 413, 414
    // passes, 412, 414 does not.
    for (auto& e : extras)
        for (auto& [t, seqs] : e->byThread)
            for (size_t i = 1; i < seqs.size(); ++i) ASSERT_EQ(seqs[i], seqs[i - 1] + 1) << "a gap or repeat for a late handler";
}

TEST_F(DispatcherStress, BlockingRequestsAmidEventsAllReturnWithTheirAnswers) {
    constexpr int kThreads = 4, kRequests = 300, kThrowEvery = 10;
    LogRecorder logs;
    ASSERT_TRUE(D::InitializeOnMainThread());
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0}, answered{0}, events{0};
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        while (!stop) {  // paced, so the drain can finish a frame
            D::Enqueue([&] { ++events; });
            std::this_thread::sleep_for(20us);
        }
    });
    std::vector<std::future<void>> callers;
    for (int t = 0; t < kThreads; ++t)
        callers.push_back(std::async(std::launch::async, [&, t] {
            for (int i = 0; i < kRequests; ++i) {
                int answer = -1;
                // answer can be captured by reference because the call is expected to return only
                // after the closure has run. When the closure throws, answer stays -1.
                D::EnqueueBlocking([&, i] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    // The dispatcher is expected to log the exception and release the caller. If
                    // it were thrown back to the caller instead, that loop would end early and the
                    // answered count would fall short.
                    if (i % kThrowEvery == 0) throw std::runtime_error("request " + std::to_string(t));
                    answer = i;
                });
                if (i % kThrowEvery != 0 && answer == i) ++answered;
            }
        }));
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    auto allDone = [&] {
        // Polls with a zero wait, since blocking here would stop the frames that the callers
        // depend on.
        for (auto& c : callers)
            if (c.wait_for(0s) != std::future_status::ready) return false;
        return true;
    };
    while (!allDone()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a blocked caller was never released";
        Frame();
    }
    stop = true;
    noise.join();
    // Runs what the noise thread left queued while events, which those closures refer to, still
    // exists.
    Frame();
    EXPECT_EQ(offMain.load(), 0);
    // Each thread throws on 30 of its 300 requests, so 4 * 270 = 1080 are answered and 120 errors
    // are logged.
    EXPECT_EQ(answered.load(), kThreads * (kRequests - kRequests / kThrowEvery));
    EXPECT_EQ(logs.Errors("[YaravoSDK] dispatch error: request "), kThreads * kRequests / kThrowEvery);
    EXPECT_GT(events.load(), 0);
}

TEST_F(DispatcherStress, QuittingReleasesEveryBlockedCallerAndLaterCallsFailFast) {
    constexpr int kThreads = 8;
    ASSERT_TRUE(D::InitializeOnMainThread());
    std::vector<std::future<bool>> callers;
    for (int t = 0; t < kThreads; ++t)
        callers.push_back(std::async(std::launch::async, [] {
            try {
                for (;;) D::EnqueueBlocking([] {});  // served until the driver goes
            } catch (const InvalidOperationError&) {
                // The loop has no other way out, so true means that this exception arrived.
                return true;
            }
        }));
    // Some requests are served first, so the callers are in the middle of their loops when the
    // world is destroyed.
    for (int i = 0; i < 20; ++i) Frame();
    DestroyWorld();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (auto& c : callers) {
        ASSERT_EQ(c.wait_until(deadline), std::future_status::ready) << "a caller still waits after quit";
        // get also rethrows any other exception that ended the caller, which fails the test.
        EXPECT_TRUE(c.get());
    }
}

class StandinStress : public StandinTest {};

TEST_F(StandinStress, PurchasesSavesAndEventsFromSdkThreadsWhileTheMainThreadGrants) {
    Start(false, R"({"terms":{"autoAccept":true},"cloud":{"debounceMs":5},"billing":{"products":{"coins_1":{"price":"$1"}}}})");
    ASSERT_TRUE(RunUntil([&] { return Saw("BootstrapReady"); }));

    // The host: grants each purchase once on the main thread, acknowledges it and asks for a save.
    int coins = 0;
    std::set<std::string> granted;
    provider->build = [&] { return std::optional<std::string>("{\"coins\":" + std::to_string(coins) + "}"); };
    SdkEventHandler host(&coins, [&](const std::string& e, const std::string& p) {
        if (e != "PurchaseVerified") return;
        PurchaseResult r = PurchaseResult::Parse(p);
        // insert reports true only for a new key, so a purchase delivered twice pays once but is
        // still finished each time.
        if (granted.insert(*r.TransactionKey).second) coins += 10;
        YaravoSdkKelm::FinishPurchase(r.TransactionKey, true);
        YaravoSdkKelm::MarkCloudDirty("wallet");
    });
    YaravoSdkKelm::OnEvent += host;

    constexpr int kPurchases = 60;
    std::atomic<bool> stop{false};
    std::thread injector([&] {  // a second SDK thread raising events of its own
        while (!stop) {
            standin->InjectEvent("SdkLog", R"({"level":"info","tag":"stress","message":"tick"})");
            std::this_thread::sleep_for(200us);
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    int started = 0;
    while (granted.size() < static_cast<size_t>(kPurchases)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << granted.size() << " granted";
        if (started < kPurchases) {
            YaravoSdkKelm::StartPurchase("coins_1");
            ++started;
        }
        // One purchase starts per frame, so this saves at 7, 14 and so on up to 56. Once started
        // stays at 60 it no longer fires, as 60 % 7 is 4.
        if (started % 7 == 0) YaravoSdkKelm::SaveCloudNow("stress");
        Frame();
    }
    stop = true;
    injector.join();

    // After the last grant, the copy that reaches the cloud is the state the main thread built.
    const std::string expected = "{\"coins\":" + std::to_string(coins) + "}";
    YaravoSdkKelm::SaveCloudNow("final");
    // Earlier saves may still upload smaller amounts, so it waits until the newest copy is
    // {"coins":600} and the worker is idle too.
    ASSERT_TRUE(RunUntil([&] {
        auto uploads = standin->CloudUploads();
        return !uploads.empty() && uploads.back() == expected && standin->WaitIdle(0ms);
    }));
    EXPECT_EQ(coins, kPurchases * 10);
    YaravoSdkKelm::OnEvent -= host;
}

}  // namespace
}  // namespace YaravoSDK
