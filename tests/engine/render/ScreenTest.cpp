/*
 * Checks the process-wide screen state: its size, safe area, dpi and the change counter and signal
 * that go with them. The state is static and outlives a test, so the fixture resets it after each
 * one, and the tests compare the counter with a value read beforehand instead of expecting an
 * absolute number.
 */
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    // Without this, a size or safe area set here would carry over into the next test, which
    // expects the 540 x 960 defaults.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, SizeChangesAreCountedAndAnnounced) {
    int raised = 0;
    auto c = Screen::changed().Connect([&] { ++raised; });
    uint64_t before = Screen::changeCount();
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_FLOAT_EQ(Screen::aspect(), 720.0f / 1280);
    EXPECT_EQ(Screen::changeCount(), before + 1);
    EXPECT_EQ(raised, 1);

    Screen::SetSize(720, 1280);  // same size: nothing to re-apply
    EXPECT_EQ(raised, 1);
    // Zero and negative sizes are raised to 1, which keeps the division in aspect() defined.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

TEST_F(ScreenTest, SafeAreaFollowsTheScreenUntilSet) {
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960}));
    Screen::SetSize(600, 1000);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 600, 1000}));

    uint64_t before = Screen::changeCount();
    Screen::SetSafeArea({0, 40, 600, 900});  // a notch on top, a bar below
    EXPECT_EQ(Screen::changeCount(), before + 1);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 600, 900}));

    Screen::SetSize(500, 800);  // an explicit area survives, clamped to the new screen
    // The left and top edges stay; the width is cut from 600 to 500 and the height to 800 - 40 =
    // 760.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 500, 760}));
    Screen::SetSafeArea({-50, -50, 5000, 5000});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 500, 800}));

    // Drops the explicit area, so the next size change moves the safe area along with the screen
    // again.
    Screen::ResetSafeArea();
    Screen::SetSize(400, 700);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 400, 700}));
}

TEST_F(ScreenTest, ResetRestoresDefaults) {
    Screen::SetSize(100, 100);
    Screen::SetSafeArea({10, 10, 50, 50});
    Screen::SetDpi(320);
    uint64_t before = Screen::changeCount();
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_FLOAT_EQ(Screen::dpi(), 160);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960}));
    // Reset() moves the counter forward and does not rewind it, so code that remembers an old
    // count still notices the change.
    EXPECT_GT(Screen::changeCount(), before);
}

}  // namespace
}  // namespace engine
