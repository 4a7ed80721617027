// The home's small pieces: the crown badge, the arena parts and the screen-wide release.
#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "game/home/ArenaPart.h"
#include "game/home/CrownButton.h"
#include "game/home/ScreenClickHandler.h"
#include "game/shell/Game_Config.h"

namespace Quorvel::testing {
namespace {

TEST_F(HomeTest, TheCrownBadgeShowsFromTheCrownLevelOn) {
    PlaceHome();
    // The pair brackets the threshold: one level below it hides the badge and the threshold itself
    // shows it, so the comparison has to include the equal case.
    for (auto [level, shown] : {std::pair{Game_Config::CrownActiveLevel - 1, false}, std::pair{Game_Config::CrownActiveLevel, true}}) {
        // Set before the badge exists, so its first frame already reads the case's level.
        wallet->SetResourceValue(ResourceType::CurrentLevel, level);
        engine::GameObject& badge = world->CreateObject("CrownButton");
        badge.AddComponent<CrownButton>();
        Step();
        EXPECT_EQ(badge.activeSelf(), shown) << level;
        badge.Destroy();
        Step();
    }
}

TEST_F(HomeTest, AnArenaPartTellsItsAnimatorOnlyOfChanges) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState({"Idle", 1});
    controller->AddParameter({"Show", engine::AnimatorParameterType::Bool, 1});
    engine::GameObject& go = world->CreateObject("Part");
    auto& part = go.AddComponent<ArenaPart>();
    part.animator = &go.AddComponent<engine::Animator>(controller);
    EXPECT_TRUE(part.Show());
    // Clearing the bool behind the part's back makes a repeated write visible: if Show(true)
    // reached the animator again, the value would be back to true.
    part.animator->SetBool("Show", false);
    part.Show(true);
    EXPECT_FALSE(part.animator->GetBool("Show")) << "the same value does nothing";
    // Going through false first makes the next Show(true) a change, so it is passed on.
    part.Show(false);
    part.Show(true);
    EXPECT_TRUE(part.animator->GetBool("Show"));
}

TEST_F(HomeTest, AReleaseAnywhereIsAScreenClick) {
    auto& handler = Place<ScreenClickHandler>("ScreenClickHandler");
    int clicks = 0;
    handler.OnClick.Connect(&handler, [&] { ++clicks; });
    Press({10, 10});
    EXPECT_EQ(clicks, 0) << "a press is not a click";
    // Far from the pressed point, since the place of the release does not matter.
    Release({400, 900});
    EXPECT_EQ(clicks, 1);
    Step(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Quorvel::testing
