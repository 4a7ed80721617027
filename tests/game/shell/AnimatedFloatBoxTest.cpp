/*
 * Steps a float counter frame by frame and checks both the number it counts and the text it writes
 * into its label. The box and the label sit on one object in a small world, and a count moves on
 * only when Frames steps that world.
 */
#include "game/shell/AnimatedFloatBox.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Label.h"

namespace Quorvel {
namespace {

class AnimatedFloatBoxTest : public ::testing::Test {
protected:
    AnimatedFloatBoxTest() {
        world.scenes().Register("S", [](engine::Scene&) {});
        world.scenes().LoadScene("S");
        engine::GameObject& go = world.CreateObject("Counter");
        label = &go.AddComponent<engine::Label>();
        box = &go.AddComponent<AnimatedFloatBox>();
        box->Label = label;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }

    engine::World world;
    engine::Label* label = nullptr;
    AnimatedFloatBox* box = nullptr;
};

TEST_F(AnimatedFloatBoxTest, ANewTargetMidCountGoesOnFromTheNumberShown) {
    box->value(100);
    // Stops at the first frame that shows 40 or more; the 200-frame limit keeps a stuck counter
    // from hanging the test.
    for (int i = 0; i < 200 && box->currentValue() < 40; ++i) Frames(1);
    const float shown = box->currentValue();
    ASSERT_GE(shown, 40);
    ASSERT_LT(shown, 100);
    box->value(200);
    EXPECT_FLOAT_EQ(box->currentValue(), shown) << "no jump to the old target";
    Frames(1);
    EXPECT_GT(box->currentValue(), shown);
    EXPECT_LT(box->currentValue(), 100) << "counting on from where it was";
    // 70 frames are about 1.17 seconds, enough for the second count to finish.
    Frames(70);
    EXPECT_FLOAT_EQ(box->currentValue(), 200);
    EXPECT_FALSE(box->isTweening());
}

TEST_F(AnimatedFloatBoxTest, TheLabelShowsPlainRoundedOrGroupedNumbers) {
    struct Case {
        bool separator, rounded;
        float value;
        const char* text;
    };
    for (Case c : {Case{false, false, 2.75f, "2.75"}, Case{false, true, 2.75f, "2.7333333"},
                   Case{true, false, 1234.6f, "1,235"}}) {
        box->showNumberSeparator = c.separator;
        box->showWithFloatingPointCount = c.rounded;
        box->preString("");  // unchanged: no redraw
        box->startVirtualMode();
        // A number set in virtual mode shows without counting, so the text is checked before any
        // frame runs.
        box->virtualValue(c.value);
        EXPECT_EQ(label->text, c.text);
        box->stopVirtualMode();
        // Lets a count started by leaving virtual mode end before the next case.
        Frames(70);
    }
}

}  // namespace
}  // namespace Quorvel
