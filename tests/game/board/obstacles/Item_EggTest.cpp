// The egg: coloured by its first hit, then picked only by that colour; explosions still reach it.
#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_Egg.h"

namespace Quorvel::testing {
namespace {

class EggTest : public ObstaclesTest {
protected:
    // Gives null unless exactly one egg is on the board, so comparing the result with an earlier
    // pointer shows both that the egg survived and that it is the same one.
    Item_Egg* TheEgg() const {
        auto eggs = grid->GetItemsOfType(ItemType::Pickable_Egg);
        return eggs.size() == 1 ? dynamic_cast<Item_Egg*>(eggs[0]) : nullptr;
    }
    static const engine::Sprite* SpriteOf(const Item_Egg& egg, ItemType colour) {
        // The order must match ColourIndexOfBlock, which picks the entry; swapping two sprites
        // here would make the tests expect the wrong picture.
        const engine::Sprite* sprites[] = {egg.Egg_Blue, egg.Egg_Red, egg.Egg_Green, egg.Egg_Yellow, egg.Egg_Purple, egg.Egg_Orange};
        return sprites[ColourIndexOfBlock(colour)];
    }
    // A pair of `type` standing on the egg.
    void PairAbove(const Item_Egg& egg, ItemType type) {
        // The pair replaces whatever the refill dealt into the two cells above the egg, so the
        // test does not depend on random colours. Both cells must exist, which on a board three
        // high means an egg in row 0.
        for (int dy = 1; dy <= 2; ++dy) {
            ASSERT_NE(grid->GetCell(egg.x, egg.y + dy), nullptr);
            ASSERT_NE(grid->CreateItem(type, static_cast<float>(egg.x), static_cast<float>(egg.y + dy), true), nullptr);
        }
        ASSERT_TRUE(Settle());
    }
};

TEST_F(EggTest, HitFirstByARocketItTakesALevelColourAndOnlyThatColourPicksIt) {
    // Nine is the number of cells on this 3 x 3 board, so no group can be larger.
    BlastGroupsUpTo(9);
    // Row 0: horizontal rocket, egg, green; above them a mix.
    Load(LevelText(3, 3, {8, 3, 7, 51, 5, 3, 4, 6, 2}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    Item_Egg* egg = TheEgg();
    ASSERT_NE(egg, nullptr) << "the first hit only colours it";
    ASSERT_TRUE(egg->isChanged);
    const ItemType colour = egg->PickableOnlyBy;
    ASSERT_TRUE(IsBlockType(colour));
    const auto& level = grid->availableRandomBlockColors;
    // A rocket has no block colour to pass on, so the test accepts any colour the level deals and
    // reads the chosen one from the egg.
    EXPECT_NE(std::find(level.begin(), level.end(), colour), level.end()) << "a colour of the level";
    EXPECT_EQ(SoundCount("item_egg_transform"), 1);
    // The new sprite appears about a second after the hit; 1010 steps just past that.
    Step(1010);
    EXPECT_EQ(egg->BGRenderer->sprite, SpriteOf(*egg, colour)) << "the coloured sprite shows after the animation";

    // Any colour but the egg's will do: blue, or red when the egg itself is blue.
    const ItemType other = colour == ItemType::BlueBlock ? ItemType::RedBlock : ItemType::BlueBlock;
    // The wrong colour goes first, while the egg is still there to survive it; the right one then
    // removes it.
    PairAbove(*egg, other);
    ASSERT_TRUE(Tap(egg->x, egg->y + 1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TheEgg(), egg) << "another colour no longer picks it";
    PairAbove(*egg, colour);
    ASSERT_TRUE(Tap(egg->x, egg->y + 1));
    EXPECT_EQ(Count("removed:51"), 1);
    EXPECT_EQ(SoundCount("item_egg_explode"), 1);
    ExpectCleanBoard();
}

TEST_F(EggTest, APickColoursItWithThePickingBlockAndAnExplosionStillBreaksIt) {
    Load(LevelText(3, 1, {4, 4, 51}));
    ASSERT_TRUE(Settle());
    Item_Egg* egg = TheEgg();
    ASSERT_TRUE(Tap(0, 0));
    // The colour is fixed as soon as the green pair is tapped, while the picture lags behind, so
    // both states are checked before time moves on.
    EXPECT_EQ(egg->PickableOnlyBy, ItemType::GreenBlock);
    EXPECT_EQ(egg->BGRenderer->sprite, egg->Egg_Normal) << "the sprite changes a second later";
    Step(1010);
    EXPECT_EQ(egg->BGRenderer->sprite, egg->Egg_Green);
    ASSERT_TRUE(Settle());
    // PickableOnlyBy limits only picks by neighbouring blocks; a direct explosion removes the egg
    // whatever its colour.
    egg->Explode();  // a special's hit
    EXPECT_EQ(Count("removed:51"), 1);
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
