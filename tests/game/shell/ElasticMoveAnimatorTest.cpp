/*
 * Plays a two-point move on a plain object and samples its position at fixed times. The shared
 * fixture supplies the world and the clock, and ExpectAt compares only x and y. The moves all
 * start from a component or a static call, after which the frames alone drive them.
 */
#include "game/shell/ElasticMoveAnimator.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ElasticMoveAnimatorTest = ShellUiTest;

void ExpectAt(engine::GameObject& go, engine::Vec3 p, const char* when) {
    const engine::Vec3 at = go.transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4) << when;
    EXPECT_NEAR(at.y, p.y, 1e-4) << when;
}

TEST_F(ElasticMoveAnimatorTest, WindsUpOvershootsAndSettles) {
    engine::GameObject& go = world->CreateObject("Card");
    engine::GameObject& from = world->CreateObject("From");
    engine::GameObject& to = world->CreateObject("To");
    from.transform().setPosition({0, 2, 0});
    to.transform().setPosition({4, 2, 0});
    auto& mover = go.AddComponent<ElasticMoveAnimator>();
    mover.from = &from;
    mover.to = &to;
    mover.Move();
    ExpectAt(go, {0, 2, 0}, "placed at the start");
    Step();  // a new tween first steps in the next frame
    // The Step above has already used up one frame of the tween, so its time zero lies one frame
    // before Now().
    const double start = Now() - kFrame;
    StepTo(start + 0.3);
    // The card backs off one unit, from x = 0 to -1, before heading for 4, and later passes the
    // target by the same unit, reaching 5.
    ExpectAt(go, {-1, 2, 0}, "after the wind-up");
    StepTo(start + 1.0);
    ExpectAt(go, {5, 2, 0}, "at the overshoot");
    StepTo(start + 1.3);
    ExpectAt(go, {4, 2, 0}, "settled");
}

TEST_F(ElasticMoveAnimatorTest, EqualPointsGiveNoWindUp) {
    engine::GameObject& go = world->CreateObject("Card");
    ElasticMoveAnimator::MoveFromTo(go, {3, 3, 0}, {3, 3, 0});
    // Checking after each frame catches a brief excursion, not just a wrong end. Equal points have
    // no direction, and a NaN position would fail here too.
    for (int i = 0; i < 100; ++i) {
        Step();
        ExpectAt(go, {3, 3, 0}, "still");
    }
}

}  // namespace
}  // namespace Quorvel::testing
