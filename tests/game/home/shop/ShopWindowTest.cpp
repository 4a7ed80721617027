// The sliding shop panel and its button: slides in at its first frame, ignores taps while a slide
// runs (keeping what the last tap asked for), and slides out with its content put away.
#include "game/home/shop/ShopWindow.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/home/HomeHooks.h"
#include "game/home/shop/ShopButton.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/ShellUiTest.h"

namespace Quorvel {
namespace {

// Builds the panel and its button by hand on a bare canvas, without the home scene, so the tests
// see only what ShopWindow and ShopButton do to each other.
class ShopWindowTest : public testing::ShellUiTest {
protected:
    ShopWindowTest() {
        Step();
        engine::GameObject& screen = world->CreateObject("Screen");
        SceneUi::MakeCanvas(screen, 0);
        engine::GameObject& panelObject = SceneUi::Child(screen, "Panel", {100, 100}, {0, 0});
        engine::GameObject& content = SceneUi::FullScreenChild(panelObject, "Content");
        engine::GameObject& buttonObject = SceneUi::Child(screen, "ShopButton", {300, 150}, {0, 800});
        SceneUi::AddImage(buttonObject, "button_blue");
        // The button and the window holder stay inactive while their fields are filled in, so
        // neither component becomes active half wired. Both are switched on at the end of the
        // constructor.
        buttonObject.SetActive(false);
        button = &buttonObject.AddComponent<ShopButton>();
        button->label = &SceneUi::AddLabel(buttonObject, "Caption", "Shop", 50, {300, 150}, {0, 0});
        engine::GameObject& holder = world->CreateObject("ShopWindow");
        holder.SetActive(false);
        panel = &holder.AddComponent<ShopWindow>();
        panel->canvasTransform = screen.GetComponent<engine::RectTransform>();
        panel->rectTransform = panelObject.GetComponent<engine::RectTransform>();
        panel->container = &content;
        button->shopWindow = panel;
        panel->OnClosed.Connect(panel, [this] { ++closedEvents; });
        holder.SetActive(true);
        buttonObject.SetActive(true);
    }
    // The two resting places are -297 in view and -Height() when out.
    float Y() { return panel->rectTransform->anchoredPosition().y; }
    float Height() { return panel->canvasTransform->size().y; }

    ShopButton* button = nullptr;
    ShopWindow* panel = nullptr;
    int closedEvents = 0;
};

TEST_F(ShopWindowTest, TapsDuringASlideOnlyRecordWhatIsWanted) {
    Step();  // the first frame: below the screen, sliding in
    EXPECT_TRUE(panel->closing);
    EXPECT_LT(Y(), 0);
    EXPECT_FLOAT_EQ(panel->rectTransform->sizeDelta().y, Height() - 297);
    // A tap flips `closed` even while a slide runs, but starts no second slide. The flag can
    // therefore disagree with what is on screen until a later tap.
    Tap(button->gameObject());
    EXPECT_TRUE(panel->closed) << "the tap is recorded";
    EXPECT_TRUE(panel->closing) << "but the slide in goes on";
    StepSeconds(0.5);
    EXPECT_FALSE(panel->closing);
    EXPECT_FLOAT_EQ(Y(), -297) << "in view, although closed is set";
    EXPECT_TRUE(panel->container->activeSelf());
    EXPECT_EQ(closedEvents, 0);

    // This flips `closed` back to false, which asks for a shown panel. It is in view already, so
    // there is no slide and no OnClosed.
    Tap(button->gameObject());
    EXPECT_FALSE(panel->closed);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(), -297) << "nothing moved";
    EXPECT_EQ(closedEvents, 0);

    // The back key at home slides a shown panel out.
    ASSERT_TRUE(HomeShopHooks::HideShopPanelIfShown);
    EXPECT_TRUE(HomeShopHooks::HideShopPanelIfShown());
    EXPECT_TRUE(panel->opening);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(), -Height());
    EXPECT_FALSE(panel->container->activeSelf());
    EXPECT_EQ(closedEvents, 1);
    EXPECT_FALSE(HomeShopHooks::HideShopPanelIfShown()) << "not shown: the back key goes on to the home";

    // The content is switched on at once, before the slide in has finished, so the panel does not
    // come in empty.
    panel->ToggleShow();
    EXPECT_TRUE(panel->container->activeSelf());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(), -297);
    world->FindObjectOfType<ShopWindow>()->gameObject().Destroy();
    Step();
    // Without the call parentheses this checks the hook itself: once the window is destroyed, the
    // hook is empty again. Code at home has to test it before calling, as done above.
    EXPECT_FALSE(HomeShopHooks::HideShopPanelIfShown);
}

}  // namespace
}  // namespace Quorvel
