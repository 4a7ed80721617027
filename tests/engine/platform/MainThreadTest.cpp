/*
 * Checks that the thread which creates a World becomes the main thread and may register again,
 * while a second thread can neither take its place nor pass for it.
 */
#include "engine/platform/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(MainThreadTest, TheEngineThreadIsTheMainThreadAndNoOtherCanTakeItsPlace) {
    World world;  // any world registers the engine's thread, once
    EXPECT_TRUE(MainThread::IsRegistered());
    EXPECT_TRUE(MainThread::IsCurrent());
    EXPECT_TRUE(MainThread::Register()) << "registering again from the main thread is harmless";
    // Both start as true, so the checks below fail unless the thread ran and cleared them.
    bool otherTook = true, otherIsMain = true;
    std::thread([&] {
        otherTook = MainThread::Register();
        otherIsMain = MainThread::IsCurrent();
    }).join();
    EXPECT_FALSE(otherTook);
    EXPECT_FALSE(otherIsMain);
    EXPECT_EQ(MainThread::Id(), std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
