/*
 * Checks that an object takes on the overall scale of a UI element under a different parent, times
 * a ratio for each axis, and follows it in later frames.
 */
#include "game/shell/ObjectScalerToToFitUi.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

using ObjectScalerToToFitUiTest = ShellUiTest;

TEST_F(ObjectScalerToToFitUiTest, KeepsTheSizeOfTheElementAcrossParents) {
    engine::GameObject& uiParent = world->CreateObject("Panel");
    uiParent.transform().setLocalScale({2, 2, 1});
    engine::GameObject& item = engine::CreateUiObject(uiParent, "Icon");
    item.transform().setLocalScale({1.5f, 1, 1});
    engine::GameObject& worldParent = world->CreateObject("Board");
    worldParent.transform().setLocalScale({0.5f, 0.5f, 1});
    engine::GameObject& follower = worldParent.CreateChild("Piece");
    auto& scaler = follower.AddComponent<ObjectScalerToToFitUi>();
    scaler.itemToFit = item.GetComponent<engine::RectTransform>();
    scaler.goalItemScaleRatio = {1, 0.5f, 1};
    Step();
    // On x the element's overall scale is 1.5 * 2 = 3, so under a parent of 0.5 the local scale
    // must be 6. On y it is 2, giving 4, which the ratio halves to 2.
    EXPECT_NEAR(follower.transform().localScale().x, 1.5f * 2 / 0.5f, 1e-5);
    EXPECT_NEAR(follower.transform().localScale().y, 1 * 2 / 0.5f * 0.5f, 1e-5);
    EXPECT_NEAR(follower.transform().lossyScale().x, item.transform().lossyScale().x, 1e-5);

    item.transform().setLocalScale({1, 1, 1});
    Step();
    EXPECT_NEAR(follower.transform().localScale().x, 4, 1e-5) << "every frame";
}

}  // namespace
}  // namespace Quorvel::testing
