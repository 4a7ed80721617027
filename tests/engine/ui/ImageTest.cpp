/*
 * Renders images through the real drawing path and reads pixels back at canvas points. The tests
 * set an image's properties, run a frame with Step, and compare colour channels with a margin for
 * rounding. The aspect test needs no frame, since it asks the image for its draw rectangle
 * directly.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "RenderedUiFixture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

using testing::RenderedUiFixture;

class ImageTest : public RenderedUiFixture {
protected:
    // Pure red without a sprite makes the red channel alone tell filled from empty. The fill
    // settings are left to the caller.
    Image& Square() {
        GameObject& go = Element(*canvasObject, "Square", {0, 0}, {800, 800});
        Image& img = go.AddComponent<Image>();
        img.color = Color{1, 0, 0, 1};
        img.type = ImageType::Filled;
        return img;
    }
    // Full red reads close to 255, so 200 leaves room for small rendering differences.
    bool Red(Vec2 canvasPoint) { return CanvasPixel(canvasPoint).r > 200; }
};

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> filled, empty;  // canvas points (the square spans -400..400)
};

// The sample points keep clear of the fill edges. From the left, 0.6 of 800 is 480, so the fill
// ends at x = 80: 50 is red and 150 is not. From the right, 0.25 fills 200..400. A clockwise
// quarter from the top covers the upper right; three quarters from the bottom pass lower left,
// upper left and upper right, leaving the lower right empty.
TEST_F(ImageTest, FillDrawsTheRightPart) {
    const FillCase cases[] = {
        {"horizontal from left", FillMethod::Horizontal, FillOrigin::Left, true, 0.6f, {{-350, 0}, {50, 300}}, {{150, 0}, {350, -300}}},
        {"horizontal from right", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, {{350, 0}}, {{150, 0}, {-350, 0}}},
        {"vertical from bottom", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, {{0, -300}}, {{0, 300}}},
        {"vertical from top", FillMethod::Vertical, FillOrigin::Top, true, 0.3f, {{0, 350}}, {{0, 0}, {0, -350}}},
        {"radial quarter clockwise from top", FillMethod::Radial360, FillOrigin::Top, true, 0.25f,
         {{200, 200}, {300, 50}}, {{-200, 200}, {200, -200}, {-200, -200}}},
        {"radial quarter anticlockwise from top", FillMethod::Radial360, FillOrigin::Top, false, 0.25f,
         {{-200, 200}}, {{200, 200}, {-200, -200}}},
        {"radial three quarters from bottom", FillMethod::Radial360, FillOrigin::Bottom, true, 0.75f,
         {{-200, -200}, {-200, 200}, {200, 200}}, {{200, -200}}},
        {"nothing", FillMethod::Horizontal, FillOrigin::Left, true, 0, {}, {{-350, 0}, {0, 0}, {350, 0}}},
    };
    // One image serves all cases, so each case must set all four fill fields or it would inherit
    // values from the one before.
    Image& img = Square();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        Step();
        for (Vec2 p : c.filled) EXPECT_TRUE(Red(p)) << p.x << "," << p.y;
        for (Vec2 p : c.empty) EXPECT_FALSE(Red(p)) << p.x << "," << p.y;
    }
}

TEST_F(ImageTest, GreyDrawsTheSpriteDesaturated) {
    GameObject& go = Element(*canvasObject, "Icon", {0, 0}, {400, 400});
    Image& img = go.AddComponent<Image>();
    img.sprite = SpriteAtlas::Get("white");
    img.color = Color{1, 1, 1, 1};
    Step();
    EXPECT_EQ(CanvasPixel({0, 0}).g, 255);
    img.sprite = SpriteAtlas::Get("button_green");
    img.type = ImageType::Simple;
    Step();
    auto coloured = CanvasPixel({0, 0});
    // Shows that the sprite has colour to lose; otherwise the grey check below could pass without
    // any desaturation.
    EXPECT_GT(coloured.g, coloured.r + 40);
    img.grey = true;
    Step();
    auto greyed = CanvasPixel({0, 0});
    EXPECT_NEAR(greyed.r, greyed.g, 2);
    EXPECT_NEAR(greyed.g, greyed.b, 2);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    GameObject& go = Element(*canvasObject, "Wide", {0, 0}, {800, 200});
    Image& img = go.AddComponent<Image>();
    img.sprite = SpriteAtlas::Get("white");
    img.preserveAspect = true;
    Rect r = img.DrawRect();
    // The rectangle is four times as wide as it is high, so the height limits this sprite: 200
    // high and 200 times the aspect wide, centred on x = 0. The cast keeps the ratio from being
    // cut to a whole number.
    float aspect = static_cast<float>(img.sprite->rect.w) / img.sprite->rect.h;
    EXPECT_FLOAT_EQ(r.height, 200);
    EXPECT_FLOAT_EQ(r.width, 200 * aspect);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 0);
}

TEST_F(ImageTest, GroupAlphaAndTintMultiplyTheColour) {
    GameObject& go = Element(*canvasObject, "Flat", {0, 0}, {400, 400});
    Image& img = go.AddComponent<Image>();
    img.color = Color{1, 1, 1, 1};
    img.tint = Color{1, 0.5f, 1, 1};
    Step();
    auto tinted = CanvasPixel({0, 0});
    // Half of 255 is 127.5, hence 128 with a margin. Red has a tint of 1 and stays at full
    // strength, which also makes it the channel to read for alpha below.
    EXPECT_NEAR(tinted.g, 128, 3);
    EXPECT_EQ(tinted.r, 255);

    // Half alpha twice over black: a quarter of the brightness.
    canvasObject->AddComponent<CanvasGroup>().alpha = 0.5f;
    go.AddComponent<CanvasGroup>().alpha = 0.5f;
    Step();
    EXPECT_NEAR(CanvasPixel({0, 0}).r, 64, 3);
}

}  // namespace
}  // namespace engine
