/*
 * Follows one registration through its life: absent, set by the first object, taken over by the
 * second, lost when that one is destroyed, then set and cleared by hand.
 */
#include "game/shell/SingletonBehavior.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace Quorvel {
namespace {

// Registers when it wakes and never clears, like most of the game's single objects.
class Registrant : public SingletonBehavior<Registrant> {
public:
    // Runs inside AddComponent, which is why the test sees each registration without stepping the
    // world.
    void Awake() override { InitSignleton(this); }
};

TEST(SingletonBehaviorTest, RegistrationFollowsTheLiveObject) {
    engine::World w;
    EXPECT_EQ(Registrant::Instance(), nullptr) << "nothing is created on demand";

    auto& first = w.CreateObject("first").AddComponent<Registrant>();
    EXPECT_EQ(Registrant::Instance(), &first);
    auto& second = w.CreateObject("second").AddComponent<Registrant>();
    EXPECT_EQ(Registrant::Instance(), &second) << "a later registration replaces the earlier one";

    second.gameObject().Destroy();
    w.StepFrames(1);
    // The earlier object is still alive here, but the registration does not fall back to it; it
    // has to be registered again.
    EXPECT_EQ(Registrant::Instance(), nullptr) << "a destroyed object reads absent without clearing";

    Registrant::InitSignleton(&first);
    EXPECT_EQ(Registrant::Instance(), &first);
    Registrant::ClearSignleton();
    EXPECT_EQ(Registrant::Instance(), nullptr);
}

}  // namespace
}  // namespace Quorvel
