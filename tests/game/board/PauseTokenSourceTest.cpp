/*
 * Drives the pause gate with small coroutines that wait on its token and then raise a counter, so
 * the counter tells who got past the wait. A waiter suspends only while its gate is paused, and
 * opening the gate resumes it inside that very call.
 */
#include "game/board/PauseTokenSource.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace Quorvel {
namespace {

// The body runs at the call up to its first suspension, so with an open gate the count has risen
// before the caller gets the task. The counter is held by reference and must outlive the task.
engine::Task<> WaitAndCount(PauseToken token, int& count) {
    co_await token.WaitWhilePausedAsync();
    ++count;
}

TEST(PauseTokenSourceTest, PausingTwiceAndOpeningOnceResumesEveryWaiterAtOnce) {
    engine::World world;
    auto gate = PauseTokenSource::Create(false);
    EXPECT_FALSE(gate->IsPaused());
    gate->SetIsPaused(true);
    // Pauses do not add up: the single opening below undoes both.
    gate->SetIsPaused(true);
    EXPECT_TRUE(gate->Token().IsPaused());
    int resumed = 0;
    auto a = WaitAndCount(gate->Token(), resumed);
    auto b = WaitAndCount(gate->Token(), resumed);
    world.StepFrames(3);
    EXPECT_EQ(resumed, 0);
    gate->SetIsPaused(false);
    EXPECT_EQ(resumed, 2) << "resumed within the call, not a frame later";
    EXPECT_TRUE(a.isCompleted() && b.isCompleted());
}

TEST(PauseTokenSourceTest, WaitingOnAnOpenGateOrWithoutOneDoesNotSuspend) {
    engine::World world;
    auto gate = PauseTokenSource::Create(false);
    int count = 0;
    auto open = WaitAndCount(gate->Token(), count);
    // A default token has no gate and reads as not paused, so the wait falls through.
    auto none = WaitAndCount(PauseToken(), count);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(PauseToken().IsPaused());
}

TEST(PauseTokenSourceTest, ATokenKeepsItsGate) {
    PauseToken token;
    {
        auto gate = PauseTokenSource::Create(true);
        token = gate->Token();
    }
    // The local pointer to the source is gone by now; the token alone keeps the paused state
    // readable.
    EXPECT_TRUE(token.IsPaused());
}

TEST(PauseTokenSourceTest, AWaiterWhoseOwnerIsGoneIsNotResumed) {
    engine::World world;
    auto gate = PauseTokenSource::Create(true);
    int count = 0;
    engine::GameObject& owner = world.CreateObject("Owner");
    // The unnamed Owner parameter is what ties the task to the object; without it the opened gate
    // would resume the waiter.
    auto bound = [](engine::Owner, PauseToken token, int& n) -> engine::Task<> {
        co_await token.WaitWhilePausedAsync();
        ++n;
    };
    auto waiting = bound(engine::Owner(&owner), gate->Token(), count);
    owner.Destroy();
    world.StepFrames(1);
    gate->SetIsPaused(false);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace Quorvel
