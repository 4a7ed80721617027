// Headless frames of a board holding every goal producer and collectible, at rest and a quarter
// second after each producer was hit (a balloon and a bubble in the air, a carrot and a potato
// rising, a ball and a pin flying out), saved as PNG for a person to look at, with the pixels
// that make them what they are checked.
#include "SpawnersTestSupport.h"
#include "game/board/pieces/spawners/Item_BallBox.h"
#include "game/board/pieces/spawners/Item_Bowling.h"
#include "game/shell/ObjectThrower.h"

#include "tests/game/board/BoardCaptureFixture.h"

namespace Quorvel::testing {
namespace {

class SpawnerScreenshotsTest : public BoardCapture<SpawnersTest> {
protected:
    // A 9 x 9 board of the placed pieces over blocks of every colour; a static piece shelters the
    // cells below it from the start fill, so they are given their blocks here.
    void LoadBoard(const std::vector<std::array<int, 3>>& placed, const std::string& goals) {
        std::vector<int> cells(81, 0);
        std::vector<bool> covered(81, false);
        for (const auto& [x, y, type] : placed) {
            const ItemSettings s = grid->itemFactory->GetItemPrefab(ToItemType(type))->settings;
            for (int i = 0; i < s.width; ++i)
                for (int j = 0; j < s.height; ++j) covered[static_cast<size_t>((x + i) * 9 + y + j)] = true;
        }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (!covered[static_cast<size_t>(x * 9 + y)]) cells[static_cast<size_t>(x * 9 + y)] = 2 + (x + 2 * y) % 6;
        for (const auto& [x, y, type] : placed) cells[static_cast<size_t>(x * 9 + y)] = type;
        Load(LevelText(9, 9, cells, goals + R"(,"colorCount":6)"));
        ASSERT_TRUE(Settle());
        FrameBoard();
    }
};

TEST_F(SpawnerScreenshotsTest, EveryProducerAtRestAndWithItsGoalPiecesUnderWay) {
    // Top: thrower, ball box, fish; middle: hat, yellow ball box, farm; bottom: bowling lane with
    // a bear on it, the bowling ball, a big bear resting on blocks.
    LoadBoard({{0, 7, 96}, {3, 7, 83}, {7, 7, 81}, {0, 4, 49}, {3, 4, 93}, {7, 4, 82}, {0, 0, 87}, {1, 2, 71},
               {4, 0, 89}, {7, 2, 72}},
              R"("goals":[{"type":34,"count":3},{"type":33,"count":3},{"type":50,"count":3},{"type":60,"count":3},)"
              R"({"type":84,"count":9},{"type":88,"count":6},{"type":71,"count":1},{"type":72,"count":1}])");
    ASSERT_EQ(TypeAt(1, 2), 71) << "the bear rests on the lane, above its ground";
    ASSERT_EQ(TypeAt(7, 2), 72);
    auto rest = Capture("spawners_at_rest.png");
    const engine::Color bg = camera->backgroundColor;
    const SDL_Color bgPixel{static_cast<uint8_t>(bg.r * 255), static_cast<uint8_t>(bg.g * 255),
                            static_cast<uint8_t>(bg.b * 255), 255};
    for (const engine::Vec3 at : {engine::Vec3{0.5f, 7.5f, 0}, {3.5f, 7.5f, 0}, {7.5f, 7.5f, 0}, {0.5f, 4.5f, 0},
                                  {3.5f, 4.5f, 0}, {7.5f, 4.5f, 0}, {0.5f, 0.5f, 0}, {1, 2, 0}, {4, 0, 0}, {7.5f, 2.5f, 0}})
        EXPECT_GT(Distance(PixelAt(*rest, at), bgPixel), 30) << at.x << "," << at.y;

    // Every producer hit once.
    for (ItemType t : {ItemType::BalloonThrower, ItemType::Fish, ItemType::Pickable_MagicianHat, ItemType::PotatoFarm,
                       ItemType::BallBox, ItemType::BallBoxColored_Yellow, ItemType::Bowling})
        grid->GetItemsOfType(t)[0]->Explode();
    EXPECT_EQ(Reached(ItemType::Ball), 2);
    EXPECT_EQ(Reached(ItemType::BowlingItem), 1);
    Step(250);
    auto flying = Capture("spawners_under_way.png");
    const auto balloons = world->FindObjectsOfType<ObjectThrower>();
    ASSERT_EQ(balloons.size(), 1u);
    ASSERT_TRUE(balloons[0]->objectToDeactive[0]->activeSelf()) << "still in the air";
    EXPECT_GT(Distance(PixelAt(*flying, balloons[0]->transform().position()), PixelAt(*rest, balloons[0]->transform().position())), 30)
        << "the balloon in the air";
    Item* carrot = grid->GetItemsOfType(ItemType::Pickable_Carrot)[0];
    const engine::Vec3 carrotAt = carrot->contentContainer->transform().position() + engine::Vec3{0.5f, 0, 0};
    EXPECT_GT(Distance(PixelAt(*flying, carrotAt), PixelAt(*rest, carrotAt)), 30) << "the carrot rising";
    ASSERT_TRUE(SettleAndCollect(10000));
    Capture("spawners_after.png");
    EXPECT_EQ(Reached(ItemType::Pickable_Carrot), 1);
    EXPECT_EQ(Reached(ItemType::Pickable_Potato), 1);
    EXPECT_EQ(OnBoard(ItemType::Pickable_Balloon), 1);
    EXPECT_EQ(OnBoard(ItemType::Bubble), 1);
}

}  // namespace
}  // namespace Quorvel::testing
