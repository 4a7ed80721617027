/*
 * Checks ParticleSystem by counting live particles at known simulated times, then by reading
 * positions, random draws and rendered pixels. Most tests build a system through Make, set its
 * fields before any time passes, and advance it with world.StepFrames, so each expected count
 * follows from rate, lifetime and elapsed time. The motion and seeding tests call Emit and
 * Simulate directly, which gives them one step of a chosen length. The drawing test uses the
 * render fixture's own world and device instead.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().Register("Main", [](Scene&) {});
        world.scenes().LoadScene("Main");
        world.time().setTargetFrameRate(50);  // 0.02 s frames keep the arithmetic exact
    }
    // The component belongs to the fixture's world, so the reference is good only while its object
    // lives.
    ParticleSystem& Make(float rate, float lifetime) {
        auto& ps = world.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.emissionRate = rate;
        ps.startLifetime = lifetime;
        return ps;
    }
    World world;
};

TEST_F(ParticleSystemTest, EmissionFillsAndStopLetsParticlesDie) {
    ParticleSystem& ps = Make(100, 0.5f);
    EXPECT_TRUE(ps.isPlaying());  // plays on awake
    world.StepFrames(10);         // 0.2 s at 100/s
    EXPECT_NEAR(ps.liveCount(), 20, 1);
    world.StepFrames(40);  // lifetime reached: births and deaths balance
    EXPECT_NEAR(ps.liveCount(), 50, 2);

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    int atStop = ps.liveCount();
    // 0.2 s on, particles born in the last 0.3 s before Stop remain, about 30 of the 50.
    world.StepFrames(10);
    EXPECT_GT(ps.liveCount(), 0);
    EXPECT_LT(ps.liveCount(), atStop);
    EXPECT_TRUE(ps.IsAlive());
    world.StepFrames(20);  // past every lifetime
    EXPECT_EQ(ps.liveCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();  // restarts
    world.StepFrames(5);
    EXPECT_GT(ps.liveCount(), 0);
}

TEST_F(ParticleSystemTest, ClearAndStopWithClearEmptyAtOnce) {
    // The 5 s lifetime outlasts the test, so a drop to zero can only come from clearing.
    ParticleSystem& ps = Make(200, 5);
    world.StepFrames(10);
    ASSERT_GT(ps.liveCount(), 0);
    ps.Clear();
    EXPECT_EQ(ps.liveCount(), 0);
    EXPECT_TRUE(ps.isPlaying());  // Clear does not stop emission
    world.StepFrames(5);
    EXPECT_GT(ps.liveCount(), 0);
    ps.Stop(true);
    EXPECT_EQ(ps.liveCount(), 0);
    world.StepFrames(5);
    EXPECT_EQ(ps.liveCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndMaxParticlesCaps) {
    // With no steady emission and a 10 s lifetime, counts only add up: 30, then 30 + 12 = 42, then
    // 42 + 30 = 72.
    ParticleSystem& ps = Make(0, 10);
    ps.duration = 1;
    ps.bursts = {{0, 30}, {0.5f, 12}};
    world.StepFrames(10);  // 0.2 s: the first burst only
    EXPECT_EQ(ps.liveCount(), 30);
    world.StepFrames(20);  // 0.6 s
    EXPECT_EQ(ps.liveCount(), 42);
    world.StepFrames(30);  // 1.2 s: the second cycle's first burst
    EXPECT_EQ(ps.liveCount(), 72);

    ps.Clear();
    ps.maxParticles = 5;
    ps.Emit(20);
    EXPECT_EQ(ps.liveCount(), 5);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterOneCycle) {
    ParticleSystem& ps = Make(50, 0.3f);
    ps.loop = false;
    ps.duration = 0.4f;
    world.StepFrames(15);
    EXPECT_TRUE(ps.isPlaying());
    world.StepFrames(10);  // 0.5 s: the cycle is over
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    int left = ps.liveCount();
    EXPECT_NEAR(left, 10, 2);  // born in the cycle's last 0.2 s, still younger than 0.3 s
    // Another 0.4 s outlasts the 0.3 s lifetime of even the last particle born.
    world.StepFrames(20);
    EXPECT_EQ(ps.liveCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveAlongTheFacingAndFall) {
    ParticleSystem& ps = Make(0, 10);
    ps.transform().setPosition({1, 2, 0});
    // The direction is taken from the position, so the position must be set first.
    ps.LookAt({1, 10, 0});  // straight up
    EXPECT_NEAR(ps.transform().rotation(), 90, 1e-3f);
    ps.spread = 0;
    ps.startSpeed = 4;
    ps.gravity = {0, -8};
    ps.Emit(1);
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.liveCount(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-4f);  // 4 up, minus 8 * 0.5
    // Moving with the old velocity would give 2 + 4 * 0.5 = 4 instead of 2 + 0 * 0.5 = 2.
    EXPECT_NEAR(p.position.y, 2, 1e-4f);   // one explicit step: position from the new velocity
}

TEST_F(ParticleSystemTest, LeavesTheGameRandomSequenceAlone) {
    Random::InitState(1234);
    uint32_t expected[4];
    for (auto& v : expected) v = Random::NextU32();

    Random::InitState(1234);
    ParticleSystem& ps = Make(500, 1);
    // Ranges and a wide spread give the system reasons to draw random numbers; a single draw from
    // the shared generator would shift the values compared below.
    ps.startSpeed = {1, 5};
    ps.startSize = {0.1f, 0.3f};
    ps.spread = 90;
    world.StepFrames(20);
    // Without live particles the comparison would prove nothing.
    ASSERT_GT(ps.liveCount(), 0);
    for (uint32_t v : expected) EXPECT_EQ(Random::NextU32(), v);
}

TEST_F(ParticleSystemTest, SeededSystemsRepeatTheirOwnSequence) {
    auto run = [this](uint32_t seed) {
        ParticleSystem& ps = Make(0, 1);
        ps.SetRandomSeed(seed);
        ps.startSpeed = {1, 5};
        ps.Emit(3);
        ps.Simulate(0.1f);
        std::vector<float> xs;
        // Positions are copied out before the object is destroyed.
        for (auto& p : ps.particles()) xs.push_back(p.position.x);
        ps.gameObject().Destroy();
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

class ParticleDrawTest : public rendertest::RenderFixture {};

TEST_F(ParticleDrawTest, LiveParticlesDrawAsDots) {
    auto& ps = world.CreateObject("fx").AddComponent<ParticleSystem>();
    ps.emissionRate = 0;
    // A still particle stays at the world origin, which the fixture's camera shows at pixel (32,
    // 32).
    ps.startSpeed = 0;
    ps.startSize = 1;
    ps.startLifetime = 10;
    ps.startColor = Color{0, 1, 0};
    ps.Emit(1);
    Frame();
    EXPECT_EQ(pipeline.lastFrameDrawCalls(), 1);
    SDL_Color c = Pixel(32, 32);
    EXPECT_GT(c.g, 150) << rendertest::Describe(c);
    EXPECT_LT(c.r, 60);
    ps.Clear();
    Frame();
    // An empty system must cost no draw call, not merely show nothing.
    EXPECT_EQ(pipeline.lastFrameDrawCalls(), 0);
}

}  // namespace
}  // namespace engine
