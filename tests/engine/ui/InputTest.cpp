/*
 * Checks how Input turns queued events into per-frame state. The Queue calls store events, and
 * BeginFrame applies them, so code running in one frame sees a stable picture. Down, up, back,
 * text and edit keys last for a single frame, while the held state and the positions carry over.
 */
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is static and shared by all tests, so it is reset on both sides of each one.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, QueuedEventsTakeEffectOnlyAtBeginFrame) {
    Input::QueuePointerDown({10, 20});
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));

    Input::QueuePointerMove({30, 40});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(30, 40));
    // A move changes the current position, while the press position stays where the pointer went
    // down.
    EXPECT_EQ(Input::pointerDownPosition(), Vec2(10, 20));

    Input::QueuePointerUp({35, 45});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    // An empty frame is enough to clear the release flag.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(InputTest, DownAndUpInOneFrameAreBothSeenAndALaterPressWaits) {
    Input::QueuePointerDown({1, 1});
    Input::QueuePointerUp({2, 2});
    Input::QueuePointerDown({50, 50});  // a second tap: must not be lost or merged
    Input::QueuePointerUp({51, 51});
    // Four queued events take two frames. BeginFrame takes the first press and its release, then
    // stops before the second press, because one frame has room for a single press position.
    // Taking all four would leave (50, 50) here and lose a tap.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerDownPosition(), Vec2(1, 1));
    EXPECT_EQ(Input::pointerPosition(), Vec2(2, 2));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerDownPosition(), Vec2(50, 50));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(InputTest, BackKeyTextAndEditKeysLastOneFrame) {
    Input::QueueBack();
    Input::QueueText("h");
    Input::QueueText("\xC3\xA9");
    Input::QueueEditKey(EditKey::Backspace);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    // Separate pieces of text queued before one frame are joined in the order they arrived.
    EXPECT_EQ(Input::textThisFrame(), "h\xC3\xA9");
    ASSERT_EQ(Input::editKeysThisFrame().size(), 1u);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::textThisFrame().empty());
    EXPECT_TRUE(Input::editKeysThisFrame().empty());
}

TEST_F(InputTest, ResetForgetsStateAndQueue) {
    Input::QueuePointerDown({5, 5});
    Input::BeginFrame();
    Input::QueuePointerUp({5, 5});
    // The reset comes while the pointer is held and a release is still waiting. Both must go: the
    // held state at once, and the queued release so that the next BeginFrame cannot deliver it.
    Input::Reset();
    EXPECT_FALSE(Input::GetPointer());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
}

}  // namespace
}  // namespace engine
