/*
 * Flies a sparkle from one point to another and checks the flight time, the arrival callback, and
 * the trail and object that outlast the flight. MoveTo starts a tween whose length comes from
 * FlightSeconds; destroying the sparkle in flight ends the tween without the callback.
 */
#include "game/match/effects/MoveSparkleEffect.h"

#include "EffectsTestSupport.h"
#include "engine/core/Ref.h"

namespace Quorvel::testing {
namespace {

class MoveSparkleEffectTest : public EffectsTest {
protected:
    MoveSparkleEffect* Make(engine::Vec3 at) {
        engine::GameObject* go = world->templates().Instantiate(MatchEffects::kMoveSparkleEffect, nullptr, at);
        return go ? go->GetComponent<MoveSparkleEffect>() : nullptr;
    }
};

TEST_F(MoveSparkleEffectTest, ASparkleSixUnitsAwayArrivesAtAFifthOfASecondAndGoesTwoSecondsLater) {
    MoveSparkleEffect* sparkle = Make({1, 2, 0});
    ASSERT_NE(sparkle, nullptr);
    // The Ref reports when the object is gone, which the raw sparkle pointer cannot do once the
    // sparkle has been destroyed.
    engine::Ref<engine::GameObject> object(&sparkle->gameObject());
    engine::ParticleSystem* trail = sparkle->particle.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->emissionRate, 0);

    int arrivals = 0;
    double arrivedAt = -1;
    const double start = Now();
    sparkle->MoveTo({7, 2, 0}, [&] {
        ++arrivals;
        arrivedAt = Now() - start;
    });
    Step(150);
    EXPECT_EQ(arrivals, 0);
    const engine::Vec3 mid = sparkle->transform().position();
    // Three quarters of the way is 1 + 6 * 0.75 = 5.5, and the bounds are 4.6 and 6.4.
    EXPECT_GT(mid.x, 1 + 6 * 0.6f);  // linear: 3/4 of the way at 0.15 s
    EXPECT_LT(mid.x, 1 + 6 * 0.9f);
    Step(70);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(arrivedAt, 0.2, 0.02);
    EXPECT_FLOAT_EQ(sparkle->transform().position().x, 7);
    EXPECT_EQ(trail->emissionRate, 0);  // the trail stops, its sparks fade

    // Arrival at 0.2 s plus two seconds puts the removal near 2.2 s. The checks fall at about 2.12
    // s and 2.27 s.
    Step(1900);
    EXPECT_TRUE(object.IsAlive());
    Step(150);
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(arrivals, 1);
}

TEST_F(MoveSparkleEffectTest, FlightTimeFollowsTheSpeedAndAStalledSpeedLandsAtOnce) {
    MoveSparkleEffect* sparkle = Make({0, 0, 0});
    ASSERT_NE(sparkle, nullptr);
    struct Case {
        float speed, distance, seconds;
    };
    // At speed 1 the sparkle covers 30 units a second, so 3 units at speed 0.5 take 3 / 15 = 0.2
    // s. Zero and negative speeds give 0 instead of an infinite or negative time.
    for (const Case& c : {Case{1, 6, 0.2f}, Case{2, 6, 0.1f}, Case{0.5f, 3, 0.2f}, Case{0, 6, 0}, Case{-1, 6, 0}}) {
        sparkle->moveSpeed = c.speed;
        EXPECT_FLOAT_EQ(sparkle->FlightSeconds(c.distance), c.seconds) << c.speed;
    }
    sparkle->moveSpeed = 0;
    bool arrived = false;
    sparkle->MoveTo({5, 0, 0}, [&] { arrived = true; });
    Step(20);
    EXPECT_TRUE(arrived);
}

TEST_F(MoveSparkleEffectTest, ADestroyedSparkleNeverCallsItsArrivalAndItsFlightReadsAsEnded) {
    MoveSparkleEffect* sparkle = Make({0, 0, 0});
    ASSERT_NE(sparkle, nullptr);
    bool arrived = false;
    engine::TweenHandle flight = sparkle->MoveTo({6, 0, 0}, [&] { arrived = true; });
    Step(50);
    EXPECT_TRUE(flight.IsActive());
    sparkle->gameObject().Destroy();
    // With the 50 ms before it, this runs well past the 0.2 s the flight would have taken.
    Step(300);
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(flight.IsActive());
}

}  // namespace
}  // namespace Quorvel::testing
