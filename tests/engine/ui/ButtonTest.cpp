/*
 * Checks how a button tints its image and fires its events when it is pressed, released or turned
 * off. Pointer input is only queued and takes effect in the next Step, as do changes to
 * interactable, so the tests change something, step once and then read the tint or the counters.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& go = Element(*canvasObject, "Button", {0, 0}, {300, 150});
        // The button comes first: its target graphic is found once the image is there.
        button = &go.AddComponent<Button>();
        image = &go.AddComponent<Image>();
        image->color = Color{0.2f, 0.6f, 1, 1};
        // Records the tint as it is while the event fires, so a test can tell whether the button
        // changed its look before or after telling its listeners.
        button->onPointerUp.Connect(button, [this] { ups.push_back(image->tint); });
    }
    Button* button = nullptr;
    Image* image = nullptr;
    std::vector<Color> ups;
};

TEST_F(ButtonTest, TintFollowsPressAndInteractableWithoutTouchingTheColour) {
    Step();
    EXPECT_EQ(image->tint, button->colors.normal);
    Input::QueuePointerDown(ScreenAt({0, 0}));
    Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->colors.pressed);
    Input::QueuePointerUp(ScreenAt({0, 0}));
    Step();
    EXPECT_EQ(image->tint, button->colors.normal);
    EXPECT_EQ(ups, std::vector<Color>{button->colors.normal});  // the release already shows normal

    button->interactable = false;
    Step();
    EXPECT_EQ(image->tint, button->colors.disabled);
    button->interactable = true;
    // The button itself is interactable again, so the disabled tint can only come from the group
    // on the canvas.
    canvasObject->AddComponent<CanvasGroup>().interactable = false;  // a group above counts too
    Step();
    EXPECT_EQ(image->tint, button->colors.disabled);
    EXPECT_EQ(image->color, (Color{0.2f, 0.6f, 1, 1}));
}

TEST_F(ButtonTest, ReleaseAnswersThePressEvenIfTheButtonTurnedOff) {
    int downs = 0, clicks = 0;
    button->onPointerDown.Connect(button, [&] { ++downs; });
    button->onClick.Connect(button, [&] { ++clicks; });
    Input::QueuePointerDown(ScreenAt({0, 0}));
    Step();
    // The press has been delivered but not the release. Turning the button off here must not
    // swallow the release, or listeners would be left with a press that never ends.
    button->interactable = false;
    Input::QueuePointerUp(ScreenAt({0, 0}));
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_EQ(clicks, 0);  // a button turned off mid-press does not click
}

}  // namespace
}  // namespace engine
