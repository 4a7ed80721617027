/*
 * Checks an effect drawn between two objects: a particle system at each end, and a third whose
 * rotation and particle lifetime follow from the direction and distance between them.
 */
#include "game/shell/ParticleLineMaper.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ParticleLineMaperTest = ShellUiTest;

TEST_F(ParticleLineMaperTest, TheLineFollowsBothEnds) {
    engine::GameObject& ball = world->CreateObject("Ball");
    engine::GameObject& block = world->CreateObject("Block");
    block.transform().setPosition({3, 4, 0});
    engine::GameObject& lineObject = ball.CreateChild("Line");
    auto& line = lineObject.AddComponent<ParticleLineMaper>();
    auto make = [&](const char* name) { return &lineObject.CreateChild(name).AddComponent<engine::ParticleSystem>(); };
    line.sourceParticle = make("Source");
    line.targetParticle = make("Target");
    line.lineParticle = make("Ray");
    line.lifetimeRatio = 0.5f;

    line.Show(ball, block);
    EXPECT_EQ(line.targetParticle->transform().position(), (engine::Vec3{3, 4, 0}));
    // The ends are 5 apart (a 3-4-5 triangle), and 5 * 0.5 gives 2.5.
    EXPECT_FLOAT_EQ(line.lineParticle->startLifetime.min, 2.5f);
    EXPECT_NEAR(line.lineParticle->transform().rotation(), std::atan2(4.0f, 3.0f) * engine::kRad2Deg, 1e-3);

    block.transform().setPosition({0, -2, 0});
    ball.transform().setPosition({0, 6, 0});
    // Show is not called again: the frame alone has to pick up the new positions of both objects.
    Step();
    EXPECT_EQ(line.sourceParticle->transform().position(), (engine::Vec3{0, 6, 0}));
    EXPECT_EQ(line.targetParticle->transform().position(), (engine::Vec3{0, -2, 0}));
    // From y = 6 to y = -2 the distance is 8, and 8 * 0.5 gives 4.
    EXPECT_FLOAT_EQ(line.lineParticle->startLifetime.max, 4);
}

}  // namespace
}  // namespace Quorvel::testing
