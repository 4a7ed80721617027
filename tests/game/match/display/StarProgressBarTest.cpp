// The star bar: the fill a score asks for, the climb of the shown fill, the stars lighting up as the
// shown fill reaches them, and threshold lists the bar's steps do not match.
#include <cmath>

#include "DisplayTestSupport.h"

namespace Quorvel::testing {
namespace {

// Every test starts from the same settled bar: three thresholds, a score of 0 and frames enough
// for it to come to rest. Tests that need other thresholds or steps replace them first and then
// send a new score.
class StarProgressBarTest : public DisplayTest {
protected:
    StarProgressBarTest() {
        bar = display.starProgressBar.get();
        // Four steps bound three segments, and each threshold is the score at the upper end of
        // one. A score of 500 is half of the first 1000, so it asks for half of 0.3, which is
        // 0.15.
        bar->progressSteps = {0, 0.3f, 0.6f, 1.0f};
        bar->SetPoints({1000, 2000, 3000});
        bar->Point(0);
        Step(100);
    }
    // Counts the star objects that are really active, apart from StarCount(), so a test can catch
    // the two drifting apart. Empty slots are skipped.
    int LitStars() const {
        int n = 0;
        for (const auto& s : bar->stars)
            if (s && s->activeSelf()) ++n;
        return n;
    }
    StarProgressBar* bar = nullptr;
};

TEST_F(StarProgressBarTest, TheScoreSetsTheTargetFillAlongItsSegment) {
    struct Case {
        int score;
        float target;
    };
    // 2500 lies halfway from 2000 to 3000, so the target is 0.6 + 0.5 * 0.4 = 0.8. Scores past the
    // last threshold stay at 1.0, and 1500 after 4000 shows that the target also goes back down.
    for (const Case& c : {Case{500, 0.15f}, Case{1000, 0.3f}, Case{2500, 0.8f}, Case{3000, 1.0f}, Case{4000, 1.0f},
                          Case{1500, 0.45f}}) {
        bar->Point(c.score);
        EXPECT_NEAR(bar->TargetValue(), c.target, 1e-5f) << "score " << c.score;
    }
}

TEST_F(StarProgressBarTest, TheShownFillClimbsAndStarsFollowItNotTheScore) {
    // -1 means no count has been written yet. The first frame of the climb turns it into 0.
    EXPECT_EQ(bar->StarCount(), -1);
    EXPECT_FALSE(bar->enabled()) << "nothing to do at score 0";
    bar->Point(2500);  // past the first threshold at once
    EXPECT_TRUE(bar->enabled());
    EXPECT_EQ(bar->StarCount(), -1) << "no star before the fill has risen";
    EXPECT_EQ(LitStars(), 0);

    int frames = 0;
    float previous = bar->fill();
    // The limit of 100 frames makes a fill that never rises fail the checks below instead of
    // looping forever.
    while (bar->fill() < 0.3f && frames < 100) {
        Frame();
        ++frames;
        EXPECT_LE(bar->fill() - previous, 0.025f + 1e-6f);
        previous = bar->fill();
        if (bar->fill() < 0.3f) EXPECT_EQ(bar->StarCount(), 0) << "frame " << frames;
    }
    EXPECT_GE(frames, 12) << "0.3 at 0.025 a frame takes twelve frames";
    // One spare frame, because twelve float additions of 0.025 may end just under 0.3.
    EXPECT_LE(frames, 13);
    EXPECT_EQ(bar->StarCount(), 1);
    EXPECT_EQ(LitStars(), 1);
    EXPECT_TRUE(bar->starsParticle[0]->isPlaying());
    EXPECT_EQ(Played(StarProgressBar::kStarSound), 1);

    // The remaining 0.5 takes 20 frames at 0.025 each, so 40 leave time to settle and switch off.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(bar->fill(), 0.8f);
    EXPECT_EQ(bar->StarCount(), 2);
    EXPECT_EQ(LitStars(), 2);
    EXPECT_FALSE(bar->enabled()) << "switched off once the fill is there";

    bar->Point(5000);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(bar->fill(), 1.0f);
    EXPECT_EQ(bar->StarCount(), 3);
    EXPECT_EQ(LitStars(), 3);
}

TEST_F(StarProgressBarTest, ALowerTargetDropsTheFillAtOnceAndKeepsTheStars) {
    bar->Point(2500);
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_EQ(bar->StarCount(), 2);
    // Written directly, without a score. One frame is enough because only a rise is limited per
    // frame.
    bar->TargetValue(0.1f);
    Frame();
    EXPECT_FLOAT_EQ(bar->fill(), 0.1f);
    EXPECT_EQ(bar->StarCount(), 2);
    EXPECT_EQ(LitStars(), 2);
}

TEST_F(StarProgressBarTest, WritingTheStarCountLightsAndHidesStars) {
    bar->StarCount(3);
    EXPECT_EQ(LitStars(), 3);
    EXPECT_EQ(Played(StarProgressBar::kStarSound), 1) << "three at once sound once";
    bar->StarCount(1);
    EXPECT_EQ(LitStars(), 1);
    bar->StarCount(0);  // nothing else happens at 0
    EXPECT_EQ(LitStars(), 1);
    EXPECT_EQ(bar->StarCount(), 0);
}

TEST_F(StarProgressBarTest, MoreThresholdsThanStarsUseOnlyTheFirstOnes) {
    // Four steps give three segments, so 3200 has none: 3100 is already past 3000 and fills the
    // bar.
    bar->SetPoints({1000, 2000, 3000, 3200});
    bar->Point(3100);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 1.0f);
    bar->Point(2500);
    EXPECT_NEAR(bar->TargetValue(), 0.8f, 1e-5f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(bar->StarCount(), 2);
}

TEST_F(StarProgressBarTest, BarsWithoutSegmentsOrWithEmptyOnesLeaveTheTargetAlone) {
    bar->Point(1500);
    const float before = bar->TargetValue();
    ASSERT_NEAR(before, 0.45f, 1e-5f);

    struct Case {
        const char* what;
        std::vector<float> steps;
        std::vector<int32_t> points;
        int score;
    };
    const Case cases[] = {
        {"one step", {0}, {1000}, 500},
        {"no steps", {}, {1000}, 500},
        {"no thresholds", {0, 0.3f, 0.6f, 1}, {}, 500},
        {"a zero-width segment at its edge", {0, 0.3f, 0.6f, 1}, {1000, 1000, 1000}, 1000},
        {"equal thresholds further up", {0, 0.3f, 0.6f, 1}, {1000, 2000, 2000}, 2000},
    };
    int score = 1500;
    // No case may move the target, so the 0.45 from before the loop holds for all of them. A
    // segment between equal thresholds has no width to divide by, hence the check for NaN.
    for (const Case& c : cases) {
        bar->progressSteps = c.steps;
        bar->SetPoints(c.points);
        // The first two cases both ask for 500, so the second sends 501 instead.
        score = score == c.score ? c.score + 1 : c.score;  // a changed score, so it is looked at
        bar->Point(score);
        EXPECT_FLOAT_EQ(bar->TargetValue(), before) << c.what;
        EXPECT_FALSE(std::isnan(bar->TargetValue())) << c.what;
    }
}

TEST_F(StarProgressBarTest, TheEditorsShowTheThresholds) {
    bar->ShowEditors();
    ASSERT_EQ(bar->valueEditors.size(), 3u);
    const char* expected[] = {"1000", "2000", "3000"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(bar->valueEditors[i]->gameObject().activeSelf());
        EXPECT_EQ(bar->valueEditors[i]->Value->text, expected[i]);
    }
}

}  // namespace
}  // namespace Quorvel::testing
