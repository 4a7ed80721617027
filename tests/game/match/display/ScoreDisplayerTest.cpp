// The score row: one digit per label, units first, counting up to each new score over a second.
#include "DisplayTestSupport.h"
#include "engine/tween/Ease.h"

namespace Quorvel::testing {
namespace {

class ScoreDisplayerTest : public DisplayTest {
protected:
    ScoreDisplayerTest() { score = display.scoreDisplayer.get(); }
    // The row as read left to right (highest digit first), blanks as '_'.
    std::string Row() const {
        std::string out;
        for (auto it = score->NumbersLabels.rbegin(); it != score->NumbersLabels.rend(); ++it)
            out += (*it)->text.empty() ? "_" : (*it)->text;
        return out;
    }
    ScoreDisplayer* score = nullptr;
};

TEST_F(ScoreDisplayerTest, DigitsGoUnitsFirstAndLabelsAboveTheNumberKeepTheirText) {
    ASSERT_EQ(score->NumbersLabels.size(), 7u);
    EXPECT_EQ(Row(), "______0");
    score->DisplayScore(0);  // nothing for 0
    EXPECT_EQ(Row(), "______0");
    score->DisplayScore(12345);
    EXPECT_EQ(Row(), "__12345");
    score->DisplayScore(907);
    EXPECT_EQ(Row(), "__12907") << "higher labels keep what they showed";
    score->DisplayScore(123456789);
    EXPECT_EQ(Row(), "3456789") << "the labels run out first";
}

TEST_F(ScoreDisplayerTest, ANewScoreCountsUpOverASecondWithAnOutCubicEase) {
    const double t0 = Now();
    score->Score(1000);
    EXPECT_EQ(score->DisplayedScore(), 0);
    Step(500);
    const float expected = 1000 * engine::Evaluate(engine::Ease::OutCubic, static_cast<float>((Now() - t0) / 1.0));
    EXPECT_NEAR(score->DisplayedScore(), expected, 15);
    EXPECT_GT(score->DisplayedScore(), 500) << "an out ease is past halfway at half time";

    // A second score mid-count goes on from where the count stands.
    const int mid = score->DisplayedScore();
    score->Score(1200);
    Frame();
    EXPECT_GE(score->DisplayedScore(), mid);
    Step(1100);
    EXPECT_EQ(score->DisplayedScore(), 1200);
    EXPECT_EQ(Row(), "___1200");

    score->Score(1200);  // unchanged: no count starts
    EXPECT_EQ(world->tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace Quorvel::testing
