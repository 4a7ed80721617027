#include "game/match/display/BoardTopClip.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/board/ItemRendererOrderManager.h"
#include "../../board/BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

class BoardTopClipTest : public BoardTest {
public:
    // The renderers of each piece on the board, by whether the piece is falling.
    void Expect(bool midFall) {
        int falling = 0, resting = 0;
        for (const engine::Ref<Item>& ref : grid->gridItems) {
            Item* item = ref.get();
            if (!item) continue;
            (item->isMoving ? falling : resting) += 1;
            std::vector<engine::SpriteRenderer*> renderers;
            for (ItemRendererOrderManager* order : item->gameObject().GetComponentsInChildren<ItemRendererOrderManager>(true))
                for (const auto& r : order->renderers)
                    if (r) renderers.push_back(r.get());
            ASSERT_FALSE(renderers.empty());
            for (engine::SpriteRenderer* r : renderers) {
                if (!item->isMoving) {
                    EXPECT_FALSE(r->clipRect) << "a piece at rest is drawn whole";
                    continue;
                }
                ASSERT_TRUE(r->clipRect);
                // Cut at the top row's upper edge; nothing else is cut.
                EXPECT_NEAR(r->clipRect->y + r->clipRect->height, grid->gridHeight - 0.5f, 1e-4);
                EXPECT_LT(r->clipRect->x, -1000);
                EXPECT_LT(r->clipRect->y, -1000);
            }
        }
        if (midFall) EXPECT_GT(falling, 0) << "the test looks during a fall";
        else EXPECT_EQ(falling, 0);
        EXPECT_GT(resting, 0);
    }
};

TEST_F(BoardTopClipTest, FallingPiecesAreCutAtTheBoardsTopEdgeUntilTheyRest) {
    UseRealTemplates();
    Load(RowLevel(3));
    grid->gameObject().AddComponent<BoardTopClip>().itemGrid = grid;
    ASSERT_TRUE(Settle());
    Frame();
    Expect(false);
    ASSERT_TRUE(Tap(0, 0));  // the three blues go and three new pieces fall in from above
    for (int i = 0; i < 3; ++i) Frame();
    Expect(true);
    ASSERT_TRUE(Settle());
    Frame();
    Expect(false);
}

}  // namespace
}  // namespace Quorvel::testing
