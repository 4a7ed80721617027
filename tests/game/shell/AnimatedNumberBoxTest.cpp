/*
 * Checks an integer counter that animates towards a target, announces its changes and can be
 * frozen on a chosen number. Setting value starts a count that runs as the world is stepped, while
 * setting currentValue shows a number at once. The fixture's handlers record each change and
 * raise, so the tests can judge the numbers passed through as well as the last one. Tests that set
 * a starting number clear those records before the part they measure.
 */
#include "game/shell/AnimatedNumberBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Label.h"

namespace Quorvel {
namespace {

// A counter writing into a label, with its events counted and every text it showed recorded.
class AnimatedNumberBoxTest : public ::testing::Test {
protected:
    AnimatedNumberBoxTest() {
        world.scenes().Register("S", [](engine::Scene&) {});
        world.scenes().LoadScene("S");
        engine::GameObject& go = world.CreateObject("Counter");
        label = &go.AddComponent<engine::Label>();
        box = &go.AddComponent<AnimatedNumberBox>();
        box->Label = label;
        // Reads the label inside the event, so the recorded texts are right only if the box writes
        // the label before it raises onChanged.
        box->onChanged.Connect(box, [this] {
            ++changed;
            texts.push_back(label->text);
        });
        box->onRaised.Connect(box, [this] { ++raised; });
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Looks before it steps, so a number already reached costs no frame; false means that n was
    // not seen within 200 frames.
    bool StepUntilShown(int n) {
        for (int i = 0; i < 200; ++i) {
            if (box->currentValue() >= n) return true;
            Frames(1);
        }
        return false;
    }
    void ResetCounts() {
        changed = raised = 0;
        texts.clear();
    }

    engine::World world;
    engine::Label* label = nullptr;
    AnimatedNumberBox* box = nullptr;
    int changed = 0, raised = 0;
    std::vector<std::string> texts;
};

TEST_F(AnimatedNumberBoxTest, CountsUpOverItsDurationWithSeparatorsAndOneEventPerNumber) {
    box->showNumberSeparator = true;
    box->preString("x");
    box->currentValue(1000);
    EXPECT_EQ(label->text, "x1,000");
    ResetCounts();

    box->value(1500);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(box->value(), 1500);
    // 30 frames are half a second; the 31 below bring the total to 61, just over one second, by
    // which time the count must have ended.
    Frames(30);
    EXPECT_TRUE(box->isTweening()) << "still counting at half a second";
    EXPECT_GT(box->currentValue(), 1000);
    EXPECT_LT(box->currentValue(), 1500);
    Frames(31);
    EXPECT_FALSE(box->isTweening());
    EXPECT_EQ(label->text, "x1,500");
    EXPECT_EQ(raised, 1);
    // A number announced twice would raise changed but not the size of the set, so equality rules
    // out repeats.
    EXPECT_EQ(static_cast<size_t>(changed), std::set<std::string>(texts.begin(), texts.end()).size())
        << "onChanged once per distinct number";
    EXPECT_EQ(texts.back(), "x1,500");
    EXPECT_GT(changed, 20) << "the label counted through the numbers";
}

TEST_F(AnimatedNumberBoxTest, SettingThePresentTargetDoesNothing) {
    box->currentValue(40);
    ResetCounts();
    // The direct set above also moved the target to 40, so this is no change and starts no count.
    box->value(40);
    Frames(5);
    EXPECT_EQ(changed + raised, 0);
    EXPECT_FALSE(box->lastTween().IsActive());
    box->value(10);
    EXPECT_EQ(raised, 0) << "a lower target is not a raise";
}

TEST_F(AnimatedNumberBoxTest, ANewTargetMidCountJumpsToTheOldTargetFirst) {
    box->value(100);
    ASSERT_TRUE(StepUntilShown(40));
    box->value(200);
    // No frame has run since the new target was set, so the jump to 100 happens inside the setter.
    EXPECT_EQ(label->text, "100") << "the count under way ends at once";
    Frames(1);
    EXPECT_GE(box->currentValue(), 100);
    Frames(70);
    EXPECT_EQ(label->text, "200");
    // Starts at the first "100", since the texts before it belong to the first count and are
    // rightly lower.
    for (size_t i = std::find(texts.begin(), texts.end(), "100") - texts.begin(); i < texts.size(); ++i)
        EXPECT_GE(std::stoi(texts[i]), 100) << "the second count starts from 100";
}

TEST_F(AnimatedNumberBoxTest, ADirectSetDuringACountShowsAtOnceAndStays) {
    box->value(100);
    Frames(20);
    box->currentValue(7);
    EXPECT_EQ(label->text, "7");
    // Long enough for the old count to 100 to have ended, so a count left running would have
    // overwritten the 7.
    Frames(90);
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(box->value(), 7);
}

TEST_F(AnimatedNumberBoxTest, LeavingFrozenModeCountsFromTheFrozenNumberToTheTarget) {
    box->currentValue(100);
    box->startVirtualMode();
    ResetCounts();
    box->value(112);
    EXPECT_EQ(raised, 1) << "a raise is announced in frozen mode too";
    Frames(70);
    EXPECT_EQ(label->text, "100") << "frozen: the new target is only stored";
    EXPECT_EQ(box->value(), 100) << "the frozen number reads as the value";
    box->virtualValue(110);
    EXPECT_EQ(label->text, "110");

    // Drops the 110 just shown, so that only texts from the count after leaving are checked. That
    // count runs from 110 to the stored 112; one starting from the old 100 would record a number
    // below 110.
    texts.clear();
    box->stopVirtualMode();
    Frames(70);
    EXPECT_EQ(label->text, "112");
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts) EXPECT_GE(std::stoi(t), 110);
}

TEST_F(AnimatedNumberBoxTest, FreezingFreezesTheTargetNotTheNumberShownAndLeavingUnchangedAnimatesNothing) {
    box->value(100);
    Frames(20);
    // After 20 frames the count is still short of 100, so a label reading 100 can only come from
    // the target.
    box->useVirtualValue(true);
    Frames(1);
    EXPECT_EQ(label->text, "100") << "the frozen number is the target, not the one being counted";

    // Leaving with the target unchanged starts nothing: the count that was under way goes on.
    box->useVirtualValue(false);
    Frames(70);
    EXPECT_EQ(label->text, "100");

    // With no count under way and no new target, going in and out of frozen mode must neither
    // start a tween nor announce a change.
    ResetCounts();
    box->startVirtualMode();
    box->stopVirtualMode();
    Frames(5);
    EXPECT_FALSE(box->lastTween().IsActive());
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace Quorvel
