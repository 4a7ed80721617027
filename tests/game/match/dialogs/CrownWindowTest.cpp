/*
 * Sets the wallet's crown count, reopens the crown dialog for each value and checks which of its
 * three marks is lit.
 */
#include "game/match/dialogs/CrownWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"

namespace Quorvel::testing {
namespace {

class CrownWindowTest : public MatchDialogTest {};

TEST_F(CrownWindowTest, MarksTheCrownsHeld) {
    for (int crowns : {0, 1, 2, 3, 4, -2}) {
        SCOPED_TRACE(crowns);
        wallet->SetResourceValue(ResourceType::Crown, crowns);
        CrownWindow* window = OpenDialog<CrownWindow>(MatchDialogTemplates::kCrownWindow);
        ASSERT_NE(window, nullptr);
        // Two crowns light index 1 alone; 0, 4 and -2 match no index, so nothing is lit.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(window->selections[i]->activeSelf(), i == crowns - 1) << i;
        window->CloseWindow();
        Step(400);
        EXPECT_EQ(OpenCount(MatchDialogTemplates::kCrownWindow), 0);
    }
}

}  // namespace
}  // namespace Quorvel::testing
