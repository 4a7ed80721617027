/*
 * Checks the border pieces that GenerateBorders works out from a loaded board: outline edges,
 * corners and the fill strips behind the cells. The tests count pieces by type and compare
 * positions and lengths instead of expecting a fixed list. The second argument of GenerateBorders
 * decides whether holes enclosed by the board get an outline of their own. The last test goes the
 * other way and looks at how a strip given by a level file is drawn.
 */
#include "game/board/GridBorderGenerator.h"

#include "BoardTestSupport.h"
#include "BorderSupport.h"

namespace Quorvel::testing {
namespace {

class BorderGeneratorTest : public BoardTest {
protected:
    static int CountOf(const std::vector<LevelInfo::BorderInfo>& v, int type) {
        return static_cast<int>(std::count_if(v.begin(), v.end(), [type](const auto& b) { return b.type == type; }));
    }
};

TEST_F(BorderGeneratorTest, ASquareBoardGetsOneClosedOutlineAndOneFillStripPerHalfRow) {
    Load(LevelText(2, 2, {2, 3, 4, 5}));
    auto borders = GenerateBorders(*grid, false);
    using C = ItemCatalogue;
    for (int corner : {C::LeftTop, C::RightTop, C::RightBottom, C::LeftBottom}) EXPECT_EQ(CountOf(borders, corner), 1);
    for (int inner : {C::RightUp, C::DownRight, C::LeftDown, C::DownLeft}) EXPECT_EQ(CountOf(borders, inner), 0);
    // Three fill strips (rows 0, 0.5 and 1), each three tiles long, centred between the columns.
    std::vector<LevelInfo::BorderInfo> fills;
    for (const auto& b : borders)
        if (b.type == C::Fill) fills.push_back(b);
    // The strips are sorted first, so the row check below does not depend on the order in which
    // the generator emits them.
    SortBorders(fills);
    ASSERT_EQ(fills.size(), 3u);
    for (size_t i = 0; i < fills.size(); ++i) {
        EXPECT_FLOAT_EQ(fills[i].x, 0.5f);
        EXPECT_FLOAT_EQ(fills[i].y, 0.5f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(fills[i].width, 3);
    }
    // The outline closes: every edge of the square is covered by edge and corner pieces, each
    // piece being half a cell long times its scale.
    auto covered = [&](float x, float y) {
        for (const auto& b : borders) {
            if (b.type == C::Fill) continue;
            // Half the length of a piece: half a cell times its scale, halved again. A piece of
            // width 1 reaches 0.25 to either side of its centre.
            const float halfW = 0.25f * b.width, halfH = 0.25f * b.height;
            if (std::abs(x - b.x) <= halfW + 1e-4f && std::abs(y - b.y) <= halfH + 1e-4f) return true;
        }
        return false;
    };
    // The step of 0.125 is exact in binary, so the 17 samples hit both corners, -0.5 and 1.5,
    // without drift.
    for (float t = -0.5f; t <= 1.5f; t += 0.125f) {
        EXPECT_TRUE(covered(-0.5f, t)) << "left edge at " << t;
        EXPECT_TRUE(covered(1.5f, t)) << "right edge at " << t;
        EXPECT_TRUE(covered(t, -0.5f)) << "bottom edge at " << t;
        EXPECT_TRUE(covered(t, 1.5f)) << "top edge at " << t;
    }
    EXPECT_FALSE(covered(0.5f, 0.5f)) << "nothing but fill inside";
}

TEST_F(BorderGeneratorTest, HolesAreOutlinedFromInsideUnlessTheyTouchTheEdge) {
    Load(LevelText(3, 3, {2, 1, 3, 4, 5, 6, 7, 2, 3}));  // hole at (0,1), on the edge
    auto edgeHole = GenerateBorders(*grid, true);
    auto boardOnly = GenerateBorders(*grid, false);
    // The hole at (0,1) is open to the outside, so the board's own outline already runs around it
    // and the flag adds nothing.
    EXPECT_EQ(edgeHole.size(), boardOnly.size()) << "no outline of its own";

    Load(LevelText(3, 3, {2, 3, 4, 5, 1, 6, 7, 2, 3}));  // hole at (1,1), inside
    auto inner = GenerateBorders(*grid, true);
    auto outer = GenerateBorders(*grid, false);
    EXPECT_GT(inner.size(), outer.size());
    // No fill over the hole: every fill strip avoids the hole's centre.
    for (const auto& b : inner)
        if (b.type == ItemCatalogue::Fill && std::abs(b.y - 1) < 1e-4f) {
            // The strip must end before the hole's centre. One of width 3 reaches 0.75 to each
            // side, so its centre has to be more than 0.75 away from x = 1.
            EXPECT_GT(std::abs(b.x - 1), 0.25f * b.width) << "fill strip over the hole at x " << b.x;
        }
}

TEST_F(BorderGeneratorTest, AnLShapedBoardTurnsAnInnerCorner) {
    // Three cells: (0,0), (1,0), (0,1): the walk turns inward once.
    Load(LevelText(2, 2, {2, 3, 4, 1}));
    auto borders = GenerateBorders(*grid, false);
    // The full and the half variants are added up, so the test fixes the number of inward turns
    // but not which piece draws the turn.
    const int inner = CountOf(borders, ItemCatalogue::RightUp) + CountOf(borders, ItemCatalogue::DownRight) +
                      CountOf(borders, ItemCatalogue::LeftDown) + CountOf(borders, ItemCatalogue::DownLeft) +
                      CountOf(borders, ItemCatalogue::DownRightHalf) + CountOf(borders, ItemCatalogue::LeftDownHalf) +
                      CountOf(borders, ItemCatalogue::DownLeftHalf) + CountOf(borders, ItemCatalogue::RightUpHalf);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(CountOf(borders, ItemCatalogue::LeftBottom), 1);
}

TEST_F(BorderGeneratorTest, AMergedFillStripIsDrawnAsWideAsItsCells) {
    Load(R"({"width":2,"height":1,"cells":[2,3],"points":[1,2,3],
             "borders":[{"x":0.5,"y":0,"width":3,"height":1,"type":0}]})");
    Frame();
    engine::GameObject* strip = grid->bordersContainer->child(0);
    auto* r = strip->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->size.has_value());
    // The tile centres lie at x = 0, 0.5 and 1, and with half a cell beyond each end the strip
    // spans -0.5 to 1.5. Its scale is 3, so the sprite itself must be 2/3 wide.
    EXPECT_FLOAT_EQ(r->size->x * 3, 2.0f) << "three tiles half a cell apart cover two cells";
}

}  // namespace
}  // namespace Quorvel::testing
