/*
 * Checks text layout, the caching of rendered text and the drawn result. Layout questions are
 * answered directly by the label, without a frame. The caching test counts renders across Steps,
 * and the drawing test samples pixels along canvas rows to see where ink appears.
 */
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include "RenderedUiFixture.h"

namespace engine {
namespace {

using testing::RenderedUiFixture;

class LabelTest : public RenderedUiFixture {
protected:
    Label& MakeLabel(Vec2 size, std::string text) {
        GameObject& go = Element(*canvasObject, "Label", {0, 0}, size);
        Label& l = go.AddComponent<Label>();
        l.text = std::move(text);
        l.fontSize = 60;
        return l;
    }
};

TEST_F(LabelTest, NarrowerRectangleWrapsIntoMoreLines) {
    Label& l = MakeLabel({1000, 400}, "Clear the jelly under every block before the moves run out");
    size_t wide = l.Layout().lines.size();
    float wideHeight = l.preferredHeight();
    // The same text gets less than half the width, so it needs more lines and more height. No Step
    // is run: Layout() must notice the new size by itself.
    l.rectTransform().setSizeDelta({400, 400});
    size_t narrow = l.Layout().lines.size();
    EXPECT_GE(wide, 1u);
    EXPECT_GT(narrow, wide);
    EXPECT_GT(l.preferredHeight(), wideHeight);
    for (const TextLine& line : l.Layout().lines) EXPECT_LE(line.width, 400);

    l.wrap = false;
    EXPECT_EQ(l.Layout().lines.size(), 1u);
    // Without wrapping the text stays on one line, and its preferred width may exceed the
    // rectangle's 400.
    EXPECT_GT(l.preferredWidth(), 400);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextStyleOrSizeChange) {
    Label& l = MakeLabel({800, 200}, "Level 12");
    Step();
    EXPECT_EQ(l.renderCount(), 1);
    l.color = Color{1, 0, 0, 1};  // a tint, not a new texture
    // Several frames, to show that neither the new colour nor the mere passing of frames renders
    // the text again.
    Step(3);
    EXPECT_EQ(l.renderCount(), 1);
    l.text = "Level 13";
    Step();
    EXPECT_EQ(l.renderCount(), 2);
    l.bold = true;
    Step();
    EXPECT_EQ(l.renderCount(), 3);
    l.rectTransform().setSizeDelta({600, 200});
    Step();
    EXPECT_EQ(l.renderCount(), 4);
    auto bigger = RenderDevice::CreateHeadless(432, 768);  // the pixel size follows the screen
    // The pipeline is switched to the new device before the old one is replaced. Moving the owning
    // pointer leaves the device itself in place, so the reference passed here remains valid.
    pipeline.Install(world, *bigger);
    device = std::move(bigger);
    Step();
    EXPECT_EQ(l.renderCount(), 5);
}

TEST_F(LabelTest, DrawsItsTextInItsColourInsideItsRectangle) {
    Label& l = MakeLabel({1000, 300}, "HHHH");
    l.fontSize = 200;
    l.bold = true;
    l.color = Color{0, 1, 0, 1};
    Step();
    // Somewhere across the middle row there is green ink; far above the rectangle there is none.
    int green = 0, above = 0;
    // 201 samples cross the full width. The rectangle ends at y = 150, so the row at 600 lies well
    // outside it.
    for (float x = -500; x <= 500; x += 5) {
        if (CanvasPixel({x, 0}).g > 200) ++green;
        if (CanvasPixel({x, 600}).g > 50) ++above;
    }
    EXPECT_GT(green, 20);
    EXPECT_EQ(above, 0);

    l.alignment = TextAlign::Left;
    // A single letter leaves most of the width empty, so ink in the outer 200 units of one side
    // shows the alignment.
    l.text = "H";
    Step();
    bool leftInk = false, rightInk = false;
    for (float x = -500; x <= -300; x += 5) leftInk |= CanvasPixel({x, 0}).g > 200;
    for (float x = 300; x <= 500; x += 5) rightInk |= CanvasPixel({x, 0}).g > 200;
    EXPECT_TRUE(leftInk);
    EXPECT_FALSE(rightInk);

    // A right-to-left label mirrors its alignment: "Left" starts at the right edge.
    l.rightToLeft = true;
    Step();
    // The flags are collected with |=, so they must be cleared or the earlier ink would still
    // count.
    leftInk = rightInk = false;
    for (float x = -500; x <= -300; x += 5) leftInk |= CanvasPixel({x, 0}).g > 200;
    for (float x = 300; x <= 500; x += 5) rightInk |= CanvasPixel({x, 0}).g > 200;
    EXPECT_FALSE(leftInk);
    EXPECT_TRUE(rightInk);
}

}  // namespace
}  // namespace engine
