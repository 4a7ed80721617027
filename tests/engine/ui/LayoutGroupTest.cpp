/*
 * Checks where layout groups put their children and which sizes they give them. The fixture builds
 * a group with children of known sizes, the test sets the group's options, and a layout pass
 * through UpdateLayout or Step applies them. Placed then reads a child's rectangle in the group's
 * space, so the expected numbers can be worked out from the group's own edges.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

using testing::UiFixture;

class LayoutGroupTest : public UiFixture {
protected:
    // A 1000 x 400 group at the canvas centre with three children of the given sizes.
    template <class Group>
    Group& MakeGroup(std::initializer_list<Vec2> childSizes) {
        GameObject& g = Element(*canvasObject, "Group", {0, 0}, {1000, 400});
        Group& group = g.AddComponent<Group>();
        int i = 0;
        // The children all start at (0, 0), so a different place afterwards is the work of the
        // layout. New entries are appended, so a test that builds several groups must clear the
        // list first.
        for (Vec2 s : childSizes) kids.push_back(Element(g, "Child" + std::to_string(i++), {0, 0}, s).GetComponent<RectTransform>());
        return group;
    }
    // Child rectangle in the group's space: x, y of the lower-left corner, width, height.
    Rect Placed(int i) {
        RectTransform* k = kids[i];
        Rect r = k->rect();
        // The local position is that of the pivot, and rect() is measured from the pivot; adding
        // them gives the corner. A child 100 wide with a centred pivot at x = 0 starts at -50.
        Vec2 p = k->transform().localPosition().xy();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
    std::vector<RectTransform*> kids;
};

struct HorizontalCase {
    const char* name;
    ChildAlignment alignment;
    bool controlWidth, expandWidth;
    std::vector<float> xs;      // left edges
    std::vector<float> widths;
    float y;                    // lower edge of the first child
};

// The row takes 100 + 20 + 200 = 320. Centred, it starts at -160 and the second child at -160 +
// 100 + 20 = -40. Aligned right it ends at 490, so the children start at 170 and 290. Expanded,
// the inner width of 980 less 20 spacing is shared as 480 each, and the second starts at -490 +
// 480 + 20 = 10.
TEST_F(LayoutGroupTest, HorizontalPlacesChildrenInARow) {
    // Group spans x -500..500, y -200..200; padding 10 all round, spacing 20; children 100 and 200 wide.
    const HorizontalCase cases[] = {
        {"upper left", ChildAlignment::UpperLeft, false, false, {-490, -370}, {100, 200}, 190 - 50},
        {"middle centre", ChildAlignment::MiddleCenter, false, false, {-160, -40}, {100, 200}, -25},
        {"lower right", ChildAlignment::LowerRight, false, false, {170, 290}, {100, 200}, -190},
        {"expanded", ChildAlignment::UpperLeft, true, true, {-490, 10}, {480, 480}, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the pointers into the previous case's group, which was destroyed at the end of the
        // loop.
        kids.clear();
        auto& group = MakeGroup<HorizontalLayoutGroup>({{100, 50}, {200, 50}});
        group.padding = {10, 10, 10, 10};
        group.spacing = 20;
        group.childAlignment = c.alignment;
        group.controlChildWidth = c.controlWidth;
        group.childForceExpandWidth = c.expandWidth;
        canvas->UpdateLayout();
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(Placed(static_cast<int>(i)).x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(Placed(static_cast<int>(i)).width, c.widths[i]) << i;
        }
        EXPECT_FLOAT_EQ(Placed(0).y, c.y);
        group.gameObject().Destroy();
        // Runs a frame after the destroy request so that the old group is gone before the next
        // case builds its own.
        Step();
    }
}

TEST_F(LayoutGroupTest, VerticalStacksTopDownAndRelaysOnChange) {
    auto& group = MakeGroup<VerticalLayoutGroup>({{100, 50}, {100, 80}, {100, 30}});
    group.spacing = 10;
    group.controlChildWidth = true;
    group.childForceExpandWidth = true;
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(Placed(0).y, 150);  // top edge at 200
    // Working down from the top edge at 200: 200 - 50 - 10 - 80 = 60, and the third child ends at
    // 60 - 10 - 30 = 20.
    EXPECT_FLOAT_EQ(Placed(1).y, 60);
    EXPECT_FLOAT_EQ(Placed(2).y, 20);
    EXPECT_FLOAT_EQ(Placed(1).width, 1000);

    // Hiding the middle child closes the gap at the next layout pass.
    kids[1]->gameObject().SetActive(false);
    Step();
    // The hidden child gives up its height and its spacing as well: 200 - 50 - 10 - 30 = 110.
    EXPECT_FLOAT_EQ(Placed(2).y, 110);

    // A resized child pushes the ones after it.
    kids[0]->setSizeDelta({100, 150});
    canvas->UpdateLayout();
    // The middle child is still hidden, so the sum is 200 - 150 - 10 - 30 = 10.
    EXPECT_FLOAT_EQ(Placed(2).y, 10);
}

TEST_F(LayoutGroupTest, ControlledSizesComeFromLayoutElementsAndLabels) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({{10, 10}, {10, 10}});
    group.controlChildWidth = true;
    group.controlChildHeight = true;
    // The children start at 10 x 10, so the larger sizes below must come from the preferred
    // values: explicit ones for the first child, measured text for the second.
    auto& le = kids[0]->gameObject().AddComponent<LayoutElement>();
    le.preferredWidth = 250;
    le.preferredHeight = 60;
    Label& label = kids[1]->gameObject().AddComponent<Label>();
    label.text = "Hello there";
    label.wrap = false;
    label.fontSize = 40;
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(Placed(0).width, 250);
    EXPECT_FLOAT_EQ(Placed(0).height, 60);
    // No spacing or padding is set, so the second child starts where the first one ends.
    EXPECT_FLOAT_EQ(Placed(1).x, -500 + 250);
    EXPECT_NEAR(Placed(1).width, label.preferredWidth(), 0.01f);
    EXPECT_GT(label.preferredWidth(), 100);  // real text, measured by the text engine

    le.ignoreLayout = true;
    canvas->UpdateLayout();
    // An ignored child takes no room in the row, and its neighbour moves to the group's left edge.
    EXPECT_FLOAT_EQ(Placed(1).x, -500);
}

TEST_F(LayoutGroupTest, FitToContentSizesTheGroup) {
    auto& group = MakeGroup<VerticalLayoutGroup>({{100, 50}, {100, 70}});
    // Lets the content decide the height in place of the 400 given at creation. The sum of 135
    // counts the spacing once, between the two children, and the top padding.
    group.fitToContent = true;
    group.spacing = 5;
    group.padding.top = 10;
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(group.GetComponent<RectTransform>()->size().y, 10 + 50 + 5 + 70);
}

}  // namespace
}  // namespace engine
