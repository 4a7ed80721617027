// The bubble floats over a cell: it stays when the piece under it falls away and pops when a
// colour block, special or combo leaves the board in its cell, once its intro is over and while
// nothing holds it.
#include <set>

#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"

namespace Quorvel::testing {
namespace {

class BubbleTest : public ObstaclesTest {
protected:
    // 2 x 4: reds at (0,0)-(0,1), a blue under the bubble at (0,2), yellow on top.
    void LoadBubble() {
        std::vector<int> extra(8, 0);
        extra[2] = 33;
        std::string extraText = "\"extraItems\":[";
        for (size_t i = 0; i < extra.size(); ++i) extraText += (i ? "," : "") + std::to_string(extra[i]);
        Load(LevelText(2, 4, {3, 3, 2, 5, 4, 5, 6, 7}, extraText + "]"));
        ASSERT_TRUE(Settle());
        auto bubbles = grid->GetItemsOfType(ItemType::Bubble);
        ASSERT_EQ(bubbles.size(), 1u);
        bubble = dynamic_cast<Item_Bubble*>(bubbles[0]);
        ASSERT_NE(bubble, nullptr);
        ASSERT_EQ(bubble->x, 0);
        ASSERT_EQ(bubble->y, 2);
    }
    Item_Bubble* bubble = nullptr;
};

TEST_F(BubbleTest, ItStaysWhenTheBlockUnderItFallsAwayAndPopsWhenOneGoesInItsCell) {
    LoadBubble();
    EXPECT_EQ(At(0, 2)->itemType, ItemType::BlueBlock) << "the cell's content is the block, not the bubble";
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("removed:33"), 0);
    EXPECT_EQ(bubble->x, 0);
    EXPECT_EQ(bubble->y, 2) << "it does not fall";
    ASSERT_NE(At(0, 2), nullptr);
    At(0, 2)->Explode();  // whatever fell into its cell is hit
    EXPECT_EQ(Count("removed:33"), 1);
    EXPECT_EQ(SoundCount("item_bubble"), 1);
    EXPECT_FALSE(bubble->isListening);
    ExpectCleanBoard();
}

TEST_F(BubbleTest, WhatPopsIt) {
    struct Case {
        const char* name;
        int type;  // of the piece that leaves its cell
        bool locked, introRunning;
        bool pops;
    };
    const std::vector<Case> cases = {
        {"a colour block", 4, false, false, true},
        {"a rocket", 8, false, false, true},
        {"a disco ball", 16, false, false, true},
        {"an obstacle", 34, false, false, false},
        {"while an effect holds it", 4, true, false, false},
        {"during its intro", 4, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        LoadBubble();
        // A piece of the case's type put in the cell (held meanwhile, so the block it replaces
        // does not pop it), then taken off.
        bubble->Lock(nullptr);
        Item* piece = grid->CreateItem(ToItemType(c.type), 0, 2, true);
        ASSERT_NE(piece, nullptr);
        ASSERT_FALSE(bubble->isSuspended);
        bubble->Unlock(nullptr);
        if (c.locked) bubble->Lock(nullptr);
        if (c.introRunning) bubble->PlayIntro();
        piece->Suspend();
        EXPECT_EQ(bubble->isSuspended, c.pops);
        if (c.locked) bubble->Unlock(nullptr);
    }
}

TEST_F(BubbleTest, ABubbleGoalSeedsBubblesOnDistinctBlocksUnlessTheFilePlacesOne) {
    // BUBBLES: 6 x 8, goal 30 bubbles: w * h / 4 = 12 are seeded, each over its own block.
    Load(Fixture("bubbles"));
    for (Item* b : grid->GetItemsOfType(ItemType::Bubble)) {
        auto* seeded = dynamic_cast<Item_Bubble*>(b);
        ASSERT_NE(seeded, nullptr);
        EXPECT_FALSE(seeded->isIntroDone) << "a seeded bubble enters with its intro";
    }
    ASSERT_TRUE(Settle());
    std::set<std::pair<int, int>> cells;
    for (Item* b : grid->GetItemsOfType(ItemType::Bubble)) {
        ASSERT_NE(dynamic_cast<Item_Bubble*>(b), nullptr);
        EXPECT_TRUE(dynamic_cast<Item_Bubble*>(b)->isIntroDone);
        ASSERT_NE(At(b->x, b->y), nullptr);
        EXPECT_TRUE(At(b->x, b->y)->isBlock());
        cells.insert({b->x, b->y});
    }
    EXPECT_EQ(cells.size(), 12u);
    Load(Fixture("bubbles_placed"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnBoard(ItemType::Bubble), 1) << "the file's own bubble, none seeded";
}

TEST_F(BubbleTest, TheIntroEndsWithItsAnimationEvent) {
    LoadBubble();
    bubble->PlayIntro();
    EXPECT_FALSE(bubble->isIntroDone);
    EXPECT_TRUE(bubble->animator->enabled());
    Step(450);
    EXPECT_TRUE(bubble->isIntroDone);
    EXPECT_FALSE(bubble->animator->enabled());
    EXPECT_NEAR(bubble->content()->localScale().x, 1.0f, 1e-3f);
    At(0, 2)->Explode();
    EXPECT_TRUE(bubble->isSuspended);
}

}  // namespace
}  // namespace Quorvel::testing
