// One goal icon: the picture each goal type shows, and the number, tick, burst and sound of its
// redraws.
#include "DisplayTestSupport.h"
#include "engine/render/SpriteAtlas.h"
#include "game/match/display/GoalArt.h"

namespace Quorvel::testing {
namespace {

class GoalItemTest : public DisplayTest {
protected:
    GoalItem& MakeIcon() {
        engine::GameObject* go = world->templates().Instantiate(MatchDisplay::kGoalItem, goals->itemContainer.get());
        EXPECT_NE(go, nullptr);
        GoalItem* icon = go->GetComponent<GoalItem>();
        icon->grid = engine::Ref<ItemGrid>(grid);
        return *icon;
    }
    static const engine::Sprite* Picture(const char* name) { return engine::SpriteAtlas::Get(GoalArt::SpriteName(name)); }
};

TEST_F(GoalItemTest, EachGoalTypeShowsItsPicture) {
    struct Case {
        ItemType type;
        const char* picture;
        const char* icon;  // nullptr: no overlay icon
    };
    const Case cases[] = {
        {ItemType::RedBlock, "Block_Red", "block_red"},
        {ItemType::OrangeBlock, "Block_Orange", "block_orange"},
        {ItemType::Bubble, "Bubble", nullptr},
        {ItemType::Pickable_YellowBalloon, "Pickable_YellowBalloon", nullptr},
        {ItemType::Pickable_OrangeBox, "Pickable_OrangeBox", nullptr},
        {ItemType::Pickable_GemBoxOpened, "Pickable_GemBox", nullptr},
        {ItemType::Pickable_BalloonColored, "Pickable_ColoredBalloon", nullptr},
        {ItemType::Pickable_BoxColored, "Pickable_ColoredBox", nullptr},
        {ItemType::Pickable_SerialLamp, "Pickable_SerialLamp", nullptr},
        {ItemType::PickableOnGround_BigBear, "PickableOnGround_BigBear", nullptr},
        {ItemType::Honey, "Honey", nullptr},
        {ItemType::BowlingBall, "BowlingBall", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemTypeName(c.type));
        GoalItem& icon = MakeIcon();
        icon.goalType(c.type);
        EXPECT_EQ(icon.BGImage->sprite, Picture(c.picture));
        EXPECT_FALSE(engine::SpriteAtlas::IsMissing(icon.BGImage->sprite));
        EXPECT_EQ(icon.IconImage->gameObject().activeSelf(), c.icon != nullptr);
        if (c.icon) EXPECT_EQ(icon.IconImage->sprite, engine::SpriteAtlas::Get(c.icon));
    }
}

TEST_F(GoalItemTest, TheBoardsBlockIconsAndTypesWithoutAPictureKeepTheLook) {
    grid->gameConfig.blockIcons[0] = "block_hint_bomb";  // a board that dresses its blues otherwise
    GoalItem& icon = MakeIcon();
    icon.goalType(ItemType::Bubble);
    icon.goalType(ItemType::BlueBlock);
    EXPECT_EQ(icon.BGImage->sprite, Picture("Block_Blue"));
    EXPECT_EQ(icon.IconImage->sprite, engine::SpriteAtlas::Get("block_hint_bomb"));

    icon.goalType(ItemType::HorizontalRocket);  // no picture: the blue look stays
    EXPECT_EQ(icon.BGImage->sprite, Picture("Block_Blue"));
    EXPECT_TRUE(icon.IconImage->gameObject().activeSelf());

    // A new icon of the template's own type is drawn already.
    GoalItem& fresh = MakeIcon();
    EXPECT_EQ(fresh.goalType(), ItemType::BlueBlock);
    EXPECT_EQ(fresh.BGImage->sprite, Picture("Block_Blue"));
}

TEST_F(GoalItemTest, TheNumberTickBurstAndSoundFollowWhatIsLeft) {
    Step(100);
    GoalItem& icon = MakeIcon();
    icon.goalCount(3);
    EXPECT_EQ(Shown(icon), "3");
    EXPECT_FALSE(Ticked(icon));

    icon.reachedCount(3);  // exactly met: tick, burst, sound
    EXPECT_TRUE(Ticked(icon));
    EXPECT_EQ(Shown(icon), "");
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 1);
    EXPECT_EQ(Played(GoalItem::kReachSound), 1);
    Step(100);

    icon.reachedCount(4);  // overshoot: tick and sound, no burst
    EXPECT_TRUE(Ticked(icon));
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 1);
    EXPECT_EQ(Played(GoalItem::kReachSound), 2);

    icon.goalCount(6);  // the goal grows again: the tick goes, the number returns
    EXPECT_FALSE(Ticked(icon));
    EXPECT_EQ(Shown(icon), "2");

    // Unchanged values do not redraw.
    Step(100);
    icon.reachedCount(6);
    Step(100);
    icon.reachedCount(6);
    icon.goalCount(6);
    EXPECT_EQ(Played(GoalItem::kReachSound), 3);
}

}  // namespace
}  // namespace Quorvel::testing
