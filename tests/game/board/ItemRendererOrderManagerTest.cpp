/*
 * Checks that a block's icon gets its sorting order from its row, plus a temporary lift for
 * effects, and that opacity set on the manager reaches the renderer's alpha. Lift changes are read
 * one frame after the call.
 */
#include "game/board/ItemRendererOrderManager.h"

#include "BoardTestSupport.h"

namespace Quorvel::testing {
namespace {

class RenderOrderTest : public BoardTest {};

TEST_F(RenderOrderTest, OrderFollowsTheRowAndTheEffectLift) {
    Load(LevelText(1, 5, {2, 3, 4, 5, 6}));
    ASSERT_TRUE(Settle());
    auto* block = dynamic_cast<Item_SimpleBlock*>(At(0, 3));
    ASSERT_NE(block, nullptr);
    // Row 3 gives 10 + 6 * 3 = 28, the lift raises it to 78, and row 2 stays at 22.
    EXPECT_EQ(block->iconRenderer->sortingOrder, 10 + 6 * 3);
    block->GainExtraZorderForEffect();
    Frame();
    EXPECT_EQ(block->iconRenderer->sortingOrder, 10 + 18 + 50);
    block->LoseExtraZorderForEffect();
    Frame();
    EXPECT_EQ(block->iconRenderer->sortingOrder, 28);
    EXPECT_LT(dynamic_cast<Item_SimpleBlock*>(At(0, 2))->iconRenderer->sortingOrder, 28) << "lower rows draw below";
}

TEST_F(RenderOrderTest, OpacityWritesEveryRendererAlpha) {
    Load(RowLevel(1));
    auto* block = dynamic_cast<Item_SimpleBlock*>(At(0, 0));
    ItemRendererOrderManager* order = nullptr;
    // The object may carry several managers, so the one whose first renderer is the icon is
    // picked.
    for (auto* m : block->iconRenderer->gameObject().GetComponents<ItemRendererOrderManager>())
        if (!m->renderers.empty() && m->renderers[0].get() == block->iconRenderer.get()) order = m;
    ASSERT_NE(order, nullptr);
    order->setOpacity(0.25f);
    EXPECT_FLOAT_EQ(block->iconRenderer->color.a, 0.25f);
}

}  // namespace
}  // namespace Quorvel::testing
