/*
 * Checks that the item factory of a loaded board can make the pieces, border parts and dice that
 * the board asks for. Pieces are made straight from the factory under the items container, so they
 * never take a cell and must be destroyed by the test. Numbers without a template must give null,
 * both for pieces and for borders.
 */
#include "game/board/ItemCatalogue.h"

#include "BoardTestSupport.h"
#include "engine/render/SpriteAtlas.h"

namespace Quorvel::testing {
namespace {

class ItemCatalogueTest : public BoardTest {};

TEST_F(ItemCatalogueTest, EveryTypeOfTheBoardHasAPieceWithItsSettings) {
    Load(LevelText(1, 1, {ToInt(kStaticBox)}));
    for (int t : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 26, 27, 32}) {
        const ItemType type = ToItemType(t);
        SCOPED_TRACE(ItemTypeName(type));
        const ItemPrefab* prefab = grid->itemFactory->GetItemPrefab(type);
        ASSERT_NE(prefab, nullptr);
        Item* piece = grid->itemFactory->CreateItem(type, grid->itemsContainer.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->content() != nullptr) << "a content container";
        EXPECT_TRUE(piece->collider) << "a tap target";
        EXPECT_EQ(piece->width, 1);
        EXPECT_EQ(piece->fillSpace, true);
        EXPECT_EQ(piece->collectable, t != 0);
        EXPECT_EQ(piece->explodable, t != 0);
        EXPECT_EQ(piece->staticObject, t == 0);
        EXPECT_EQ(piece->hasGoalCollectEffect, t >= 2 && t <= 16) << "combos fly no goal icon";
        bool drawn = false;
        // One renderer with real art is enough. A sprite that is set can still be the atlas's
        // missing one, so a null check alone would not do.
        for (auto* r : piece->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            drawn = drawn || (r->sprite && !engine::SpriteAtlas::IsMissing(r->sprite));
        EXPECT_TRUE(drawn) << "drawn with generated art";
        EXPECT_EQ(IsBlockType(type), dynamic_cast<Item_SimpleBlock*>(piece) != nullptr);
        piece->gameObject().Destroy();
    }
    // Among these are 1, which a level file uses for a hole, and the neighbours of 9999, the
    // number for a random block.
    for (int t : {1, 57, 58, 84, 88, 150, 155, 9998, 10000})
        EXPECT_EQ(grid->itemFactory->GetItemPrefab(ToItemType(t)), nullptr) << t;
}

TEST_F(ItemCatalogueTest, BordersAndTheDiceHaveTheirTemplates) {
    Load(LevelText(1, 1, {2}));
    ASSERT_EQ(grid->itemFactory->bordersPrefab.size(), static_cast<size_t>(kBorderTypeCount));
    // A border's type is also its index in bordersPrefab, so the order of that list matters.
    for (int type = 0; type < kBorderTypeCount; ++type) {
        engine::GameObject* piece = grid->itemFactory->CreateBorder(type, grid->bordersContainer.get());
        ASSERT_NE(piece, nullptr) << type;
        EXPECT_EQ(static_cast<int>(piece->GetComponent<Border>()->itemType), type);
    }
    EXPECT_EQ(grid->itemFactory->CreateBorder(kBorderTypeCount, grid->bordersContainer.get()), nullptr);
    EXPECT_EQ(grid->itemFactory->CreateBorder(-1, grid->bordersContainer.get()), nullptr);
    EXPECT_NE(grid->itemFactory->CreateDice(grid->itemsContainer.get()), nullptr);
}

}  // namespace
}  // namespace Quorvel::testing
