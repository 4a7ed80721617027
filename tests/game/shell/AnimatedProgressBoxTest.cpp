/*
 * Runs a progress bar in a small world and checks how a set value reaches the fill image and the
 * label over time. The fixture wires both to the bar and counts the bar's change signals in
 * redraws. A set value starts a move that only advances when Frames steps the world, so the tests
 * set it, step a known time and look again. Rounding, a maximum of zero, the frozen mode and
 * hiding the fill are covered too.
 */
#include "game/shell/AnimatedProgressBox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Quorvel {
namespace {

class AnimatedProgressBoxTest : public ::testing::Test {
protected:
    AnimatedProgressBoxTest() {
        world.scenes().Register("S", [](engine::Scene&) {});
        world.scenes().LoadScene("S");
        engine::GameObject& go = world.CreateObject("Bar");
        fill = &go.CreateChild("Fill").AddComponent<engine::Image>();
        fill->type = engine::ImageType::Filled;
        label = &go.CreateChild("Text").AddComponent<engine::Label>();
        bar = &go.AddComponent<AnimatedProgressBox>();
        bar->sprite = fill;
        bar->TextLabel = label;
        bar->onChanged.Connect(bar, [this] { ++redraws; });
    }
    // 1/16 s: frame times add up exactly.
    void Frames(int n, double dt = 0.0625) {
        // Sixteen frames of the default length make one second.
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    engine::World world;
    engine::Image* fill = nullptr;
    engine::Label* label = nullptr;
    AnimatedProgressBox* bar = nullptr;
    int redraws = 0;
};

TEST_F(AnimatedProgressBoxTest, MovesLinearlyAtItsSpeedAndStopsAtTheMaximum) {
    bar->currentMax(100);
    bar->value(50);  // half a bar at one bar per second: 0.5 s
    EXPECT_FLOAT_EQ(bar->currentValue(), 0) << "the set moves nothing by itself";
    Frames(4);
    EXPECT_NEAR(bar->currentValue(), 25, 0.05) << "linear: half way at 0.25 s";
    EXPECT_NEAR(fill->fillAmount, 0.25f, 1e-3);
    // Seven frames are 0.4375 s, which puts the bar near 43.75, so the eighth frame is the one
    // that reaches 50.
    Frames(3);
    EXPECT_LT(bar->currentValue(), 50);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->currentValue(), 50);
    EXPECT_FALSE(bar->internalValueTween().IsActive()) << "done at 0.5 s";

    bar->value(150);
    EXPECT_FLOAT_EQ(bar->realValue(), 100) << "clamped to the maximum";
    // The 50 still to go take 0.5 s, or eight frames; twenty also show that it stays at the
    // maximum.
    Frames(20);
    EXPECT_FLOAT_EQ(bar->currentValue(), 100);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
}

TEST_F(AnimatedProgressBoxTest, FillAndLabelFollowTheSettings) {
    // progressMin is the fill shown at value 0, while the maximum still gives a full bar. Percent
    // mode cuts only the text, so 42.7 fills 0.427 and reads 42%. Integer mode cuts the value for
    // both outputs, so 42.7 fills 0.42 and reads 42/100.
    struct Case {
        float progressMin, value;
        bool percent, integer;
        float fill;
        std::string text;
    };
    const Case cases[] = {
        {0.1f, 0, false, false, 0.1f, "0/100"},
        {0.1f, 100, false, false, 1.0f, "100/100"},
        {0, 42.7f, true, false, 0.427f, "42%"},
        {0, 42.7f, false, false, 0.427f, "42.7/100"},
        {0, 42.7f, false, true, 0.42f, "42/100"},
    };
    bar->currentMax(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bar->progressMin = c.progressMin;
        bar->showAsPercent = c.percent;
        bar->showInteger = c.integer;
        bar->currentValue(c.value + 1);  // makes sure the next set differs and redraws
        bar->currentValue(c.value);
        EXPECT_NEAR(fill->fillAmount, c.fill, 1e-5);
        EXPECT_EQ(label->text, c.text);
    }
}

TEST_F(AnimatedProgressBoxTest, RoundingStepsAreTenTimesTheCount) {
    struct Case {
        int count;
        float x, r;
    };
    // There are ten times the count steps to a unit, and in these rows x drops to the step below
    // unless it lies on one. Count 2 has steps of 0.05, so 0.07 becomes 0.05; count 0 keeps whole
    // numbers, so 2.7 becomes 2.
    for (Case c : {Case{3, 0.5f, 0.5f}, Case{3, 0.01f, 0}, Case{3, 0.7f, 0.7f}, Case{1, 0.25f, 0.2f},
                   Case{0, 2.7f, 2}, Case{2, 0.07f, 0.05f}}) {
        bar->floatingPointCount = c.count;
        EXPECT_FLOAT_EQ(bar->R(c.x), c.r) << "count " << c.count << ", x " << c.x;
    }
    bar->floatingPointCount = 3;
    bar->currentMax(100);
    // One step at count 3 is 1/30, so 0.01 is less than a step.
    bar->currentValue(0.01f);
    EXPECT_FLOAT_EQ(bar->currentValue(), 0) << "reads are rounded";
    EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(AnimatedProgressBoxTest, AMaximumOfZeroShowsAnEmptyFillAndSetsAtOnce) {
    bar->progressMin = 0.2f;
    // With the clamp off, 3 and 5 may stay above the maximum, which this test leaves at its
    // initial 0.
    bar->dontAllowValueAboveMax = false;
    bar->currentValue(3);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.2f) << "no fraction of a zero maximum";
    bar->value(5);
    EXPECT_FLOAT_EQ(bar->currentValue(), 5) << "no length to animate over: instant";
    EXPECT_FALSE(bar->internalValueTween().IsActive());
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.2f);

    bar->dontAllowValueAboveMax = true;
    bar->value(8);
    EXPECT_FLOAT_EQ(bar->currentValue(), 0) << "clamped to the maximum of 0";
}

TEST_F(AnimatedProgressBoxTest, FrozenModeStoresTargetsAndLeavingMovesFromTheFrozenValue) {
    bar->currentMax(100);
    bar->currentValue(20);
    bar->startVirtualMode();
    EXPECT_TRUE(bar->isInVirtualMode());
    bar->value(80);
    // Thirty frames are 1.875 s, far longer than the 0.6 s this move would take unfrozen.
    Frames(30);
    EXPECT_FLOAT_EQ(bar->currentValue(), 20) << "frozen: nothing moves";
    EXPECT_FLOAT_EQ(bar->value(), 20) << "the frozen value reads as the value";
    EXPECT_FLOAT_EQ(bar->realValue(), 80);
    bar->virtualValue(50);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-5) << "the frozen value is what the bar shows";

    bar->stopVirtualMode();
    EXPECT_FLOAT_EQ(bar->currentValue(), 50) << "it moves on from the frozen value";
    Frames(5);  // 30 of 100 at one bar per second: 0.3 s
    EXPECT_FLOAT_EQ(bar->currentValue(), 80);
}

TEST_F(AnimatedProgressBoxTest, EveryRedrawIsAnnouncedAndHidingTheProgressDisablesTheFill) {
    bar->currentMax(100);
    // Drops the redraws counted during setup, so that the move below is measured alone.
    redraws = 0;
    bar->value(10);  // 0.1 s
    // Two frames are 0.125 s, enough for the whole move.
    Frames(2);
    EXPECT_GE(redraws, 2);
    const int before = redraws;
    bar->currentMax(100);  // unchanged: no redraw
    EXPECT_EQ(redraws, before);

    bar->showProgress(false);
    EXPECT_FALSE(fill->enabled());
    bar->showProgress(true);
    EXPECT_TRUE(fill->enabled());
}

}  // namespace
}  // namespace Quorvel
