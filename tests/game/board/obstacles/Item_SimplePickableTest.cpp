// The pick rule: which collected blocks hit a touching obstacle, how often one tap may hit it,
// and the squash of a tap on an obstacle.
#include "ObstaclesTestSupport.h"

namespace Quorvel::testing {
namespace {

class SimplePickableTest : public ObstaclesTest {};

TEST_F(SimplePickableTest, AFourBlastTouchingABalloonTwicePicksItOnce) {
    // B B B / B Bl R: (0,0) and (1,1) both touch the balloon.
    Load(Fixture("pick"));
    ASSERT_TRUE(Settle());
    ASSERT_NE(Obstacle(1, 0), nullptr);
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(Count("removed:34"), 1);
    EXPECT_EQ(SoundCount("item_balloon"), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnBoard(ItemType::Pickable_Balloon), 0);
    ExpectCleanBoard();
}

TEST_F(SimplePickableTest, ABlockDiagonalToACrateDoesNotPickIt) {
    // B B R / R R Bx: the blue pair's (1,1) is diagonal to the crate at (2,0).
    Load(Fixture("diag"));
    ASSERT_TRUE(Settle());
    Item* crate = At(2, 0);
    ASSERT_TRUE(Tap(0, 1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("removed:41"), 0);
    EXPECT_EQ(At(2, 0), crate);
    // The red pair below touches it from the left.
    ASSERT_EQ(TypeAt(1, 0), 3);
    ASSERT_TRUE(Tap(1, 0));
    EXPECT_EQ(Count("removed:41"), 1);
    ExpectCleanBoard();
}

// The rule itself, on an obstacle that counts its picks and never goes.
class CountingPickable : public Item_SimplePickable {
public:
    int picks = 0;
    void OnPicked() override { ++picks; }
};

TEST_F(SimplePickableTest, WhoPicksAndHowOften) {
    // Collections reported to the board as blasts, merges and disco balls report them, all in one
    // frame: the blocks at (0,0), (2,0) and (1,1) touch the obstacle at (1,0), (2,1) does not.
    struct Case {
        const char* name;
        bool multi;       // canBePickedMultiTimePerMove
        ItemType only;    // PickOnlyBy
        int by;           // collectedBy
        int collected;    // the type of the collected piece
        int picks;
    };
    const std::vector<Case> cases = {
        {"a blast or merge picks once", false, ItemType::None, 2, 2, 1},
        {"with several picks allowed, once per touching block", true, ItemType::None, 2, 2, 3},
        {"a disco ball once per touching target", false, ItemType::None, 11, 2, 3},
        {"only the named colour picks", false, ItemType::RedBlock, 2, 2, 0},
        {"the named colour picks", false, ItemType::BlueBlock, 2, 2, 1},
        {"a special collected next to it does not pick", false, ItemType::None, 0, 11, 0},
    };
    constexpr ItemType kProbe = ItemType::Pickable_Cherry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn<CountingPickable>(kProbe, [] { ItemSettings s; s.staticObject = true; return s; }());
        const int t = c.collected;
        Load(LevelText(3, 2, {t, 4, ToInt(kProbe), t, t, t}));
        ASSERT_TRUE(Settle());
        auto* probe = Obstacle<CountingPickable>(1, 0);
        ASSERT_NE(probe, nullptr);
        probe->canBePickedMultiTimePerMove = c.multi;
        probe->PickableOnlyBy = c.only;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{1, 1}, std::pair{2, 1}})
            grid->OnItemCollected(At(x, y), ToItemType(c.by));
        EXPECT_EQ(probe->picks, c.picks);
    }
}

TEST_F(SimplePickableTest, NoPickInTheFrameTheObstacleIsMadeNorTwiceInOneFrame) {
    StandIn<CountingPickable>(ItemType::Pickable_Cherry, [] { ItemSettings s; s.staticObject = true; return s; }());
    Load(LevelText(3, 1, {2, 0, 2}));
    ASSERT_TRUE(Settle());
    At(1, 0)->Suspend();
    auto* probe = dynamic_cast<CountingPickable*>(grid->CreateItem(ItemType::Pickable_Cherry, 1, 0, true));
    ASSERT_NE(probe, nullptr);
    grid->OnItemCollected(At(0, 0), ItemType::BlueBlock);
    EXPECT_EQ(probe->picks, 0) << "made in this frame";
    Frame();
    grid->OnItemCollected(At(0, 0), ItemType::BlueBlock);
    grid->OnItemCollected(At(2, 0), ItemType::BlueBlock);
    EXPECT_EQ(probe->picks, 1) << "one blast";
    Frame();
    grid->OnItemCollected(At(2, 0), ItemType::BlueBlock);
    EXPECT_EQ(probe->picks, 2) << "the next blast";
}

TEST_F(SimplePickableTest, ASuspendedObstacleNoLongerListens) {
    StandIn<CountingPickable>(ItemType::Pickable_Cherry, [] { ItemSettings s; s.staticObject = true; return s; }());
    Load(LevelText(2, 1, {2, ToInt(ItemType::Pickable_Cherry)}));
    ASSERT_TRUE(Settle());
    auto* probe = Obstacle<CountingPickable>(1, 0);
    ASSERT_TRUE(probe && probe->isListening);
    probe->Suspend();
    EXPECT_FALSE(probe->isListening);
    Frame();
    grid->OnItemCollected(At(0, 0), ItemType::BlueBlock);
    EXPECT_EQ(probe->picks, 0);
}

TEST_F(SimplePickableTest, ATapSquashesTheObstacleAndIsNoMove) {
    Load(Fixture("pick"));
    ASSERT_TRUE(Settle());
    Item* balloon = At(1, 0);
    balloon->transform().setLocalScale({-1, 1, 1});  // a mirrored piece
    EXPECT_FALSE(Tap(1, 0));
    Step(200);
    const engine::Vec3 squashed = balloon->content()->localScale();
    EXPECT_NEAR(squashed.x, -1.1f, 0.02f);
    EXPECT_NEAR(squashed.y, 0.9f, 0.02f);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(balloon->content()->localScale().x, -1.0f, 1e-4f);
    EXPECT_NEAR(balloon->content()->localScale().y, 1.0f, 1e-4f);
    EXPECT_EQ(At(1, 0), balloon);
    EXPECT_EQ(Count("removed:34"), 0);
}

TEST_F(SimplePickableTest, ATapOnAFallingObstacleLetsItLand) {
    // The balloon falls a row once the red pair under it blasts; it unlocks before its visual
    // has settled, and a tap then must not stop the fall's tween.
    Load(LevelText(2, 3, {3, 4, 34, 3, 5, 6}));
    ASSERT_TRUE(Settle());
    Item* balloon = At(0, 2);
    ASSERT_TRUE(Tap(0, 0));
    bool tapped = false;
    for (int i = 0; i < 120 && !tapped; ++i) {
        Frame();
        if (balloon->y == 1 && !balloon->isLocked() && balloon->content()->localPosition().y > 0.01f) {
            EXPECT_FALSE(balloon->OnClick());
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped) << "no frame in which the landed balloon was unlocked and still settling";
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(balloon->content()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(balloon->content()->localScale().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Quorvel::testing
