// Multicast events: order, snapshot per raise, scoped and owner-bound subscriptions.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    // The returned connection is kept in a local for the length of the test, because dropping it
    // would unsubscribe the handler.
    auto c1 = e.Connect([&](int n, const std::string& s) { calls.push_back("first " + std::to_string(n) + s); });
    auto c2 = e.Connect([&](int n, const std::string& s) { calls.push_back("second " + std::to_string(n) + s); });
    e.Raise(7, "x");
    // The call operator does the same as Raise, so this second round must reach both handlers in
    // the same order.
    e(8, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7x", "second 7x", "first 8y", "second 8y"}));
}

TEST(Event, ListIsSnapshottedPerRaise) {
    Event<> e;
    std::vector<std::string> calls;
    // These are declared ahead of the first handler because it captures them by reference; they
    // are filled in before the event is raised.
    Connection late, second;
    std::optional<Connection> third;
    auto first = e.Connect([&] {
        calls.push_back("first");
        // The check stops the second raise from subscribing it anew.
        if (!late.connected()) late = e.Connect([&] { calls.push_back("late"); });  // from the next raise on
        second.Disconnect();  // not run yet in this raise: skipped
        third.reset();        // dropping the connection disconnects too
    });
    second = e.Connect([&] { calls.push_back("second"); });
    third = e.Connect([&] { calls.push_back("third"); });
    auto fourth = e.Connect([&] { calls.push_back("fourth"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth", "late"}));
    // The first, fourth and late handlers remain; the two disconnected ones no longer count.
    EXPECT_EQ(e.handlerCount(), 3u);
}

TEST(Event, HandlerRemovingItselfAndRaisingAgainIsSafe) {
    Event<int> e;
    std::vector<int> seen;
    Connection self;
    // The connection exists before the handler so that the lambda can refer to it, and it is
    // assigned once Connect returns.
    self = e.Connect([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) e.Raise(1);  // nested raise sees the same list
        self.Disconnect();
    });
    // Raise(0) records 0, and the nested Raise(1) records 1 and disconnects. The outer call then
    // disconnects a second time without effect, and Raise(2) finds no handler, which leaves 0 and
    // 1.
    e.Raise(0);
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_FALSE(self.connected());
}

TEST(Event, ConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<> e;
        c = e.Connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    // Disconnecting after the event is gone has to be a no-op.
    c.Disconnect();
}

using EventOwners = TestWorld;

TEST_F(EventOwners, DestroyedOwnerIsNeverCalled) {
    Event<> e;
    int calls = 0, survivorCalls = 0;
    GameObject& listener = Make("Listener");
    GameObject& survivor = Make("Survivor");
    // Nothing is kept from this call: a subscription bound to an owner lasts without a held
    // connection.
    e.Connect(&listener, [&] { ++calls; });
    e.Connect(&survivor, [&] { ++survivorCalls; });
    e.Raise();
    listener.Destroy();
    e.Raise();  // destroyed this frame: already not called
    world.Step(1.0 / 60);
    e.Raise();
    // The listener heard only the raise before its Destroy; the survivor heard all three.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(survivorCalls, 3);
    EXPECT_EQ(e.handlerCount(), 1u);

    // An owner's subscription can also be ended by naming the owner, while that owner is still
    // alive.
    e.Disconnect(&survivor);
    e.Raise();
    EXPECT_EQ(survivorCalls, 3);
}

}  // namespace
}  // namespace engine::test
