#include "engine/ui/DimOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Rectangle holes light exactly the pixels whose centres taps would find in a hole, however the
// holes overlap, touch, fall on half pixels or run off the screen; every other pixel is dimmed.
TEST_F(DimOverlayTest, RectangleHolesLightExactlyThePixelsTapsReach) {
    // Screen pixels; the white elements cover x 18..78 and 138..198, y 162..222.
    const Rect holes[] = {
        {20.5f, 170.25f, 30, 21.5f},  // half-pixel edges
        {40, 180, 30, 30},            // overlaps the first
        {70, 190, 10, 10},            // touches the second's right edge
        {-10, 200, 30, 300},          // runs off the left and bottom
        {150.6f, 200.6f, 0.2f, 0.2f},  // between pixel centres: lights nothing
    };
    overlay->color = Color{0, 0, 0, 0};
    Step();
    std::shared_ptr<SDL_Surface> under = device->ReadPixels();
    overlay->color = Color{0, 0, 0, 0.5f};
    for (const Rect& r : holes) overlay->AddScreenHole(r, HoleShape::Rectangle);
    Step();
    std::shared_ptr<SDL_Surface> dimmed = device->ReadPixels();
    int lit = 0, wrong = 0;
    for (int y = 0; y < dimmed->h; ++y)
        for (int x = 0; x < dimmed->w; ++x) {
            const auto* u = static_cast<const uint8_t*>(under->pixels) + y * under->pitch + x * 4;
            const auto* d = static_cast<const uint8_t*>(dimmed->pixels) + y * dimmed->pitch + x * 4;
            const bool hole = overlay->IsInHole({x + 0.5f, y + 0.5f});
            lit += hole && u[0] == 255;
            for (int c = 0; c < 3; ++c) {
                const int want = hole ? u[c] : static_cast<int>(std::lround(u[c] * 127 / 255.0));
                if (std::abs(d[c] - want) > (hole ? 0 : 1)) ++wrong;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 30 * 21);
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
