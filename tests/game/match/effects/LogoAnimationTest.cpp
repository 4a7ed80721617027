/*
 * Checks how the logo banner's end reaches a waiting task. Done sets isDone, the task returned by
 * WaitToBeDone completes by the following frame, and a ten second limit ends the wait when Done
 * never comes.
 */
#include "game/match/effects/LogoAnimation.h"

#include "EffectsTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/time/Task.h"

namespace Quorvel::testing {
namespace {

class LogoAnimationTest : public EffectsTest {
protected:
    LogoAnimation* Make() {
        engine::GameObject* go = world->templates().Instantiate(MatchEffects::kLogoAnimation, canvas);
        // A failed instantiation comes back as null, which the tests assert on before using the
        // banner.
        return go ? go->GetComponent<LogoAnimation>() : nullptr;
    }
};

TEST_F(LogoAnimationTest, TheBannersAnimationReportsItsEnd) {
    LogoAnimation* banner = Make();
    ASSERT_NE(banner, nullptr);
    engine::Task<void> wait = banner->WaitToBeDone();
    // The clip's end is bracketed: not yet at 1.4 s, reported by 1.6 s.
    Step(1400);
    EXPECT_FALSE(banner->isDone);
    EXPECT_FALSE(wait.isCompleted());
    Step(200);
    EXPECT_TRUE(banner->isDone);
    Frame();
    EXPECT_TRUE(wait.isCompleted());
}

TEST_F(LogoAnimationTest, WaitingForABannerThatNeverReportsEndsAfterTenSeconds) {
    LogoAnimation* banner = Make();
    ASSERT_NE(banner, nullptr);
    // Its animation held: Done never comes.
    banner->GetComponent<engine::Animator>()->setSpeed(0);
    const double start = Now();
    engine::Task<void> wait = banner->WaitToBeDone();
    Step(9900);
    EXPECT_FALSE(wait.isCompleted());
    Step(150);
    EXPECT_TRUE(wait.isCompleted());
    // This measures the time stepped, not the moment of completion: 9.9 s plus 0.15 s is 10.05 s,
    // hence the tolerance of 0.06.
    EXPECT_NEAR(Now() - start, 10.0, 0.06);
    EXPECT_FALSE(banner->isDone);
}

TEST_F(LogoAnimationTest, DoneEndsTheWaitAtTheNextFrame) {
    LogoAnimation* banner = Make();
    ASSERT_NE(banner, nullptr);
    engine::Task<void> wait = banner->WaitToBeDone();
    Frame();
    banner->Done();
    Frame();
    EXPECT_TRUE(wait.isCompleted());
    // A wait begun after Done does not wait at all.
    EXPECT_TRUE(banner->WaitToBeDone().isCompleted());
}

}  // namespace
}  // namespace Quorvel::testing
