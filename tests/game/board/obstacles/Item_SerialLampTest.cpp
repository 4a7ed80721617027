// Serial lamps: a group goes together with the hit that lights its last lamp; a lone lamp with
// its first; a lamp made after loading (or back from the pool) is a group of its own; the shared
// outline follows the neighbours.
#include <set>

#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_SerialLamp.h"

namespace Quorvel::testing {
namespace {

class SerialLampTest : public ObstaclesTest {
protected:
    // SERIAL: four lamps along the top row (0..3, 2) and a lone one at (0,0).
    void LoadSerial() {
        Load(Fixture("serial"));
        ASSERT_TRUE(Settle());
        for (int x = 0; x < 4; ++x) ASSERT_NE(Lamp(x, 2), nullptr);
        ASSERT_NE(Lamp(0, 0), nullptr);
    }
    Item_SerialLamp* Lamp(int x, int y) const { return Obstacle<Item_SerialLamp>(x, y); }
    static std::set<std::string> FramesOn(const Item_SerialLamp& lamp) {
        std::set<std::string> on;
        const engine::GameObject* content = lamp.contentContainer.get();
        for (size_t i = 0; i < content->childCount(); ++i) {
            const engine::GameObject* c = content->child(i);
            for (const char* name : Item_SerialLamp::kFrameNames)
                if (c->name() == name && c->activeSelf()) on.insert(name);
        }
        return on;
    }
};

TEST_F(SerialLampTest, ALoneLampGoesWithItsFirstHitAndAGroupOfFourWithItsFourthHit) {
    LoadSerial();
    Lamp(0, 0)->Explode();
    EXPECT_EQ(Count("removed:62"), 1);
    for (int x = 0; x < 3; ++x) {
        Item_SerialLamp* lamp = Lamp(x, 2);
        lamp->Explode();
        EXPECT_TRUE(lamp->isChanged);
        EXPECT_FALSE(lamp->OnRenderer->activeSelf()) << "lit";
        lamp->Explode();  // a lit lamp of an unfinished group takes hits without change
        EXPECT_FALSE(lamp->isSuspended);
    }
    EXPECT_EQ(Count("removed:62"), 1);
    EXPECT_EQ(SoundCount("seriallamp_blast"), 4);
    Lamp(3, 2)->Explode();
    EXPECT_EQ(Count("removed:62"), 5) << "the whole group goes with the last lamp";
    EXPECT_EQ(SoundCount("item_lamp_collect"), 5);
    EXPECT_EQ(Reached(ItemType::Pickable_SerialLamp), 5);
    ExpectCleanBoard();
}

TEST_F(SerialLampTest, ABlastLightsTheLampItTouches) {
    LoadSerial();
    ASSERT_TRUE(Tap(4, 1));  // the blue pair under (4,2) touches the lamp at (3,2)
    EXPECT_TRUE(Lamp(3, 2)->isChanged);
    EXPECT_FALSE(Lamp(2, 2)->isChanged);
    EXPECT_EQ(Count("removed:62"), 0);
}

TEST_F(SerialLampTest, ALampBackFromThePoolIsAGroupOfItsOwn) {
    LoadSerial();
    for (int x = 0; x < 4; ++x) Lamp(x, 2)->Explode();
    ASSERT_EQ(Count("removed:62"), 4);
    Step(2100);  // the four lamps reach the pool
    ASSERT_EQ(grid->itemFactory->itemsCache[ItemType::Pickable_SerialLamp].size(), 4u);
    // Two lamps made later, apart from each other: both come from the pool, with the old group.
    auto* a = dynamic_cast<Item_SerialLamp*>(grid->CreateItem(ItemType::Pickable_SerialLamp, 4, 0, true));
    auto* b = dynamic_cast<Item_SerialLamp*>(grid->CreateItem(ItemType::Pickable_SerialLamp, 2, 0, true));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sideItems.size(), 1u);
    a->Explode();
    EXPECT_TRUE(a->isSuspended) << "alone, its first hit takes it";
    EXPECT_FALSE(b->isSuspended);
    EXPECT_FALSE(b->isChanged) << "a lamp of its old group is not touched";
}

TEST_F(SerialLampTest, TheOutlineFollowsTheNeighbours) {
    LoadSerial();
    using Set = std::set<std::string>;
    const std::vector<std::tuple<int, int, Set>> cases = {
        // The lone lamp: four corners and both middles.
        {0, 0, {"CornerTopLeft", "CornerTopRight", "CornerBottomLeft", "CornerBottomRight", "HorizontalTopMiddle",
                "HorizontalBottomMiddle"}},
        // The left end of the row: open to the right.
        {0, 2, {"CornerTopLeft", "HorizontalTopRight", "CornerBottomLeft", "HorizontalBottomRight", "BackgroundRight"}},
        // Inside the row: lines along top and bottom, joined to both sides.
        {1, 2, {"HorizontalTop", "HorizontalTopLeft", "HorizontalTopRight", "HorizontalBottom", "BackgroundRight"}},
        // The right end.
        {3, 2, {"CornerTopRight", "HorizontalTopLeft", "CornerBottomRight", "HorizontalBottomLeft"}},
    };
    for (const auto& [x, y, expected] : cases) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(FramesOn(*Lamp(x, y)), expected);
    }
}

TEST_F(SerialLampTest, AnLShapedGroupTurnsItsCornersInward) {
    // Lamps at (0,0), (1,0) and (1,1): the corner lamp (1,0) has a lamp above and to its left.
    Load(LevelText(2, 2, {62, 2, 62, 62}));
    ASSERT_TRUE(Settle());
    auto* corner = Lamp(1, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->sideItems.size(), 3u);
    const auto on = FramesOn(*corner);
    // With L and U: the bottom runs on to the left, the right side rises from its corner, and the
    // plate joins the lamp above.
    EXPECT_EQ(on, (std::set<std::string>{"CornerBottomRight", "HorizontalBottomLeft", "VerticalRightTop", "BackgroundTop"}));
    const auto top = FramesOn(*Lamp(1, 1));
    EXPECT_TRUE(top.count("CornerTopLeft") && top.count("CornerTopRight"));
    EXPECT_TRUE(top.count("VerticalRightBottom"));
    EXPECT_FALSE(top.count("VerticalLeftBottom")) << "a lamp below-left: the outline turns in there";
}

}  // namespace
}  // namespace Quorvel::testing
