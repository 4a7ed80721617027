#include "engine/ui/DimOverlay.h"

#include <gtest/gtest.h>

#include "RenderedUiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::RenderedUiFixture;

class DimOverlayTest : public RenderedUiFixture {
protected:
    void SetUp() override {
        RenderedUiFixture::SetUp();
        for (auto [name, x] : {std::pair{"Left", -300.0f}, std::pair{"Right", 300.0f}}) {
            GameObject& go = Element(*canvasObject, name, {x, 0}, {300, 300});
            go.AddComponent<Image>().color = Color{1, 1, 1, 1};
            Button& b = go.AddComponent<Button>();
            b.onClick.Connect(&b, [this, n = std::string(name)] { clicks.push_back(n); });
        }
        GameObject& dim = CreateUiObject(*canvasObject, "Dim");
        dim.GetComponent<RectTransform>()->SetInsets(0, 0, 0, 0);
        overlay = &dim.AddComponent<DimOverlay>();
        overlay->color = Color{0, 0, 0, 0.5f};
    }
    DimOverlay* overlay = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(DimOverlayTest, HoleShowsAndPassesTapsTheRestDimsAndBlocks) {
    auto* left = world.Find("Left")->GetComponent<RectTransform>();
    overlay->AddHole(*left, HoleShape::Rectangle, 10);
    Step();
    EXPECT_EQ(CanvasPixel({-300, 0}).r, 255);        // in the hole: full white
    EXPECT_NEAR(CanvasPixel({300, 0}).r, 128, 3);    // dimmed
    EXPECT_EQ(CanvasPixel({0, 600}).r, 0);           // black background stays black
    Tap(ScreenAt({-300, 0}));
    Tap(ScreenAt({300, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});

    // The hole follows its element.
    left->setAnchoredPosition({-300, 500});
    Step();
    EXPECT_NEAR(CanvasPixel({-300, 0}).r, 0, 3);
    EXPECT_EQ(CanvasPixel({-300, 500}).r, 255);
}

TEST_F(DimOverlayTest, CircleAndScreenHoles) {
    auto* right = world.Find("Right")->GetComponent<RectTransform>();
    overlay->AddHole(*right, HoleShape::Circle);  // radius 150 units round (300, 0)
    Step();
    EXPECT_EQ(CanvasPixel({300, 0}).r, 255);
    EXPECT_EQ(CanvasPixel({300 + 140, 0}).r, 255);
    EXPECT_NEAR(CanvasPixel({300 + 140, 140}).r, 128, 3);  // the square's corner is outside the circle
    EXPECT_TRUE(overlay->IsInHole(ScreenAt({300, 140})));
    EXPECT_FALSE(overlay->IsInHole(ScreenAt({440, 140})));

    overlay->ClearHoles();
    Rect leftPixels = world.Find("Left")->GetComponent<RectTransform>()->ScreenBounds();
    overlay->AddScreenHole(leftPixels, HoleShape::Rectangle);
    Step();
    EXPECT_NEAR(CanvasPixel({300, 0}).r, 128, 3);
    Tap(ScreenAt({-300, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
}

TEST_F(DimOverlayTest, DestroyedTargetLeavesNoHole) {
    GameObject* left = world.Find("Left");
    overlay->AddHole(*left->GetComponent<RectTransform>(), HoleShape::Rectangle);
    left->Destroy();
    Step();
    EXPECT_FALSE(overlay->IsInHole(ScreenAt({-300, 0})));
    EXPECT_TRUE(events->IsPointerOverUI(ScreenAt({-300, 0})));
}

}  // namespace
}  // namespace engine
