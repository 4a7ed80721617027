// Every type of the producers and collectibles has a template the factory can make: the piece's
// class, its footprint and whether it falls; and a cage's content of these kinds is released as
// that piece.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_BallBox.h"
#include "game/board/pieces/spawners/Item_BalloonThrower.h"
#include "game/board/pieces/spawners/Item_Bowling.h"
#include "game/board/pieces/spawners/Item_CarrotAndPotato.h"
#include "game/board/pieces/spawners/Item_Fish.h"
#include "game/board/pieces/spawners/Item_MagicianHat.h"
#include "game/board/pieces/spawners/Item_PickableOnGround.h"
#include "game/board/pieces/spawners/Item_PotatoFarm.h"

namespace Quorvel::testing {
namespace {

class SpawnerCatalogueTest : public SpawnersTest {};

TEST_F(SpawnerCatalogueTest, EveryTypeMakesItsPieceWithItsFootprint) {
    struct Case {
        int type;
        bool (*isKind)(Item*);
        int size;
        bool falls;
        bool fillsSpace;
    };
    // The pointer argument serves only to deduce T, so the table can pass a null cast. The unary
    // plus turns the inner lambda, which captures nothing, into the plain function pointer that
    // isKind holds. A null Item gives false, since dynamic_cast of null is null.
    auto is = []<class T>(T*) { return +[](Item* i) { return dynamic_cast<T*>(i) != nullptr; }; };
    // Codes 71 and 72 share one class but differ in size, 1 and 2, so the class check alone would
    // not tell them apart. Codes 50 and 60 neither fall nor fill their space.
    const Case cases[] = {
        {49, is((Item_MagicianHat*)nullptr), 2, false, true},     {50, is((Item_Carrot*)nullptr), 1, false, false},
        {60, is((Item_Potato*)nullptr), 1, false, false},         {71, is((Item_Bear*)nullptr), 1, true, true},
        {72, is((Item_Bear*)nullptr), 2, true, true},             {81, is((Item_Fish*)nullptr), 2, false, true},
        {82, is((Item_PotatoFarm*)nullptr), 2, false, true},      {83, is((Item_BallBox*)nullptr), 2, false, true},
        {87, is((Item_Bowling*)nullptr), 2, false, true},         {89, is((Item_BowlingBall*)nullptr), 1, true, true},
        {90, is((Item_BallBoxColored*)nullptr), 2, false, true},  {95, is((Item_BallBoxColored*)nullptr), 2, false, true},
        {96, is((Item_BalloonThrower*)nullptr), 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ItemType type = ToItemType(c.type);
        ASSERT_TRUE(SpawnerCatalogue::Covers(type));
        Item* piece = grid->itemFactory->CreateItem(type, grid->itemsContainer.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(c.isKind(piece));
        EXPECT_EQ(piece->width, c.size);
        EXPECT_EQ(piece->height, c.size);
        EXPECT_EQ(!piece->staticObject, c.falls);
        EXPECT_EQ(piece->fillSpace, c.fillsSpace);
        ASSERT_NE(piece->collider.get(), nullptr);
        ASSERT_NE(piece->contentContainer.get(), nullptr);
        piece->gameObject().Destroy();
    }
    // The colour index is the code less 90: 90 must give BlockOfColour(0) and 95 BlockOfColour(5).
    // The table above tries only the two ends of this range.
    for (int t = 90; t <= 95; ++t) {
        auto* box = dynamic_cast<Item_BallBoxColored*>(grid->itemFactory->CreateItem(ToItemType(t), grid->itemsContainer.get()));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->BallColor, BlockOfColour(t - 90));
        EXPECT_EQ(box->Balls.size(), box->BallsShadow.size());
        box->gameObject().Destroy();
    }
}

TEST_F(SpawnerCatalogueTest, ACageReleasesABearOrABowlingBall) {
    // Cage of a bear over a block, cage of a bowling ball beside it; a rocket under both.
    for (const auto& [cage, content] : {std::pair{101, 71}, std::pair{126, 89}}) {
        SCOPED_TRACE(cage);
        // Cells are listed column by column from the bottom, so on this board, 2 wide and 3 high,
        // the third entry is (0, 2), the top of column 0.
        Load(LevelText(2, 3, {8, 2, cage, 3, 4, 5}));
        ASSERT_TRUE(Settle());
        ASSERT_EQ(TypeAt(0, 2), cage);
        At(0, 2)->Explode();
        // No frame runs after the blow, so the content must take over the cell inside the Explode
        // call itself.
        EXPECT_EQ(TypeAt(0, 2), content);
        ASSERT_TRUE(Settle());
        ExpectConsistent();
    }
}

}  // namespace
}  // namespace Quorvel::testing
