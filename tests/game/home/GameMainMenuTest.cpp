/*
 * Checks the drag threshold that GameMainMenu derives from the screen density, first as a plain
 * calculation and then as repeated home starts apply it.
 */
#include "game/home/GameMainMenu.h"

#include <gtest/gtest.h>

#include "../shell/ShellUiTest.h"

namespace Quorvel::testing {
namespace {

class GameMainMenuTest : public ShellUiTest {};

TEST(GameMainMenuThreshold, ScalesTheBaseWithTheDensityNeverBelowIt) {
    // The base is 10 at 160 dpi: 480 gives 30, 250 gives 15.625 cut to 15, and 120 stays at 10.
    for (auto [dpi, threshold] : {std::pair{480.f, 30.f}, std::pair{120.f, 10.f}, std::pair{160.f, 10.f},
                                  std::pair{250.f, 15.f}})
        EXPECT_FLOAT_EQ(GameMainMenu::DragThreshold(dpi), threshold) << dpi;
}

TEST_F(GameMainMenuTest, EveryHomeStartSetsTheSameThreshold) {
    engine::Screen::SetDpi(480);
    for (int visit = 0; visit < 3; ++visit) {
        engine::GameObject& go = world->CreateObject("Menu");
        engine::GameObject& page = world->CreateObject("Page");
        page.SetActive(false);
        // Kept inactive until Pages is filled, because activating it wakes the menu.
        go.SetActive(false);
        go.AddComponent<GameMainMenu>().Pages.emplace_back(&page);
        go.SetActive(true);
        Step();
        EXPECT_TRUE(page.activeSelf()) << "pages are woken";
        EXPECT_FLOAT_EQ(events->dragThreshold(), 30) << "visit " << visit << ": never compounds";
        go.Destroy();
        page.Destroy();
        Step();
    }
}

}  // namespace
}  // namespace Quorvel::testing
