/*
 * Sets off disco balls on small boards, one frame at a time, and checks when rays, wobbles, blasts
 * and releases happen against a fixed timetable. A lone ball waits 0.4 s, sends a ray every 0.06
 * s, blasts its targets together 1.5 s after that, and holds them another 0.5 s. A ball merged
 * with a bomb or rocket starts the same count at 0.45 s and swaps its targets for placed pieces.
 * Times come from Since(), so Mark() has to run right before the tap, and the board has to be
 * settled before that. Most tests end on ExpectCleanBoard().
 */
#include "game/board/pieces/Item_DiscoBall.h"

#include "SpecialsTestSupport.h"
#include "game/shell/ParticleLineMaper.h"

namespace Quorvel::testing {
namespace {

// One frame at 120 frames a second, plus a little for rounding: an event due between two frames
// shows up on the later one.
constexpr double kTol = 1.0 / 120 + 1e-6;

class DiscoBallTest : public SpecialsTest {
protected:
    // Counts one line component under the ball per ray, so a rise in the number between two frames
    // dates a new ray.
    int Rays(engine::GameObject& ball) { return static_cast<int>(ball.GetComponentsInChildren<ParticleLineMaper>(true).size()); }
    // The type and cell of every piece the board creates, in order.
    void RecordCreations() {
        // Connect this after Settle() or the level's own pieces are recorded too. The handler is
        // told the type alone, so it takes the piece from the back of gridItems, which relies on a
        // new piece being appended before the signal fires.
        grid->onItemCreated.Connect(grid, [this](ItemType t) {
            const Item* made = grid->gridItems.back().get();
            created.push_back({Since(), ToInt(t), made->x, made->y});
        });
    }
    // Borrows the Removal record for creations: time since Mark(), type number and cell.
    std::vector<Removal> created;
};

// DISCO12: a red ball in the corner of a 4 x 4 board and twelve reds.
TEST_F(DiscoBallTest, ALoneBallRaysEachBlockOfItsColourThenBlastsThemTogether) {
    // Cells are listed column by column, each from the bottom up: column 0 is 12, 3, 3, 3 and
    // column 3 is 3, 2, 2, 2.
    Load(LevelText(4, 4, {12, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2}, R"("goals":[{"type":3,"count":20}])"));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> ball(At(0, 0));
    // Fetched before the tap, because this order is the order in which the ball is expected to
    // pick its targets; reds[k] is matched with ray k below.
    const std::vector<Item*> reds = grid->GetItemsOfType(ItemType::RedBlock);
    ASSERT_EQ(reds.size(), 12u);
    events.clear();
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(sounds, std::vector<std::string>{"item_special_disco_ray"});

    // Frame by frame: when each ray appears and when each block starts to shake.
    const double blast = 0.4 + 0.06 * 12 + 1.5;
    // The blast is due at 0.4 + 0.72 + 1.5 = 2.62 s. A shake time of -1 means not seen yet.
    std::vector<double> rayAt, shakeAt(12, -1);
    bool takenAtFirstRay = false;
    // Ends at 2.52 s, before any block goes but well after the last ray at 1.06 s and its wobble
    // at 1.26 s.
    while (Since() < blast - 0.1) {
        Frame();
        while (static_cast<int>(rayAt.size()) < Rays(ball->gameObject())) rayAt.push_back(Since());
        // Looks only while exactly one ray is out, which proves that all twelve targets are taken
        // together at the first ray and not one by one as their own rays appear.
        if (rayAt.size() == 1 && !takenAtFirstRay)
            takenAtFirstRay = std::all_of(reds.begin(), reds.end(), [](Item* r) {
                return r->isLocked() && r->isExploded && r->isStaticObject && r->keepAliveLockAfterSuspend == 1;
            });
        for (size_t k = 0; k < reds.size(); ++k)
            if (shakeAt[k] < 0 && reds[k]->isShaking) shakeAt[k] = Since();
    }
    ASSERT_EQ(rayAt.size(), 12u);
    EXPECT_TRUE(takenAtFirstRay) << "every target is locked, static, marked and held";
    for (size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE("target " + std::to_string(k));
        EXPECT_NEAR(rayAt[k], 0.4 + 0.06 * static_cast<double>(k), kTol);
        EXPECT_NEAR(shakeAt[k], rayAt[k] + 0.2, kTol) << "board order, 0.2 s after its ray";
    }
    EXPECT_EQ(RemovalsOf(3), 0);

    // No red had gone by 2.52 s, so twelve removals here, each stamped 2.62 s, show a single
    // blast.
    StepTo(blast + kTol);
    EXPECT_EQ(RemovalsOf(3), 12);
    for (const Removal& r : removals) {
        if (r.type != 3) continue;
        EXPECT_NEAR(r.t, blast, kTol);
    }
    EXPECT_EQ(Reached(ItemType::RedBlock), 12) << "the blocks count for the goal";
    int collected = 0;
    for (const std::string& e : events)
        if (e.rfind("collected:3@", 0) == 0 && e.find("/by12") != std::string::npos) ++collected;
    EXPECT_EQ(collected, 12) << "each block is collected by the ball, for the pick rule";
    // The ball's own event carries 0 as its collector, where the blocks carry the ball's type, 12.
    EXPECT_EQ(Count("collected:12@0,0/by0"), 1);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "item_special_disco_explode"), sounds.end());

    // The hold ends at 2.62 + 0.5 = 3.12 s; the checks sit one tolerance either side of it.
    StepTo(blast + 0.5 - kTol);
    EXPECT_TRUE(ball);
    for (Item* r : reds) EXPECT_TRUE(r->IsSuspenedButAlive()) << "held until the ball goes";
    StepTo(blast + 0.5 + kTol);
    EXPECT_FALSE(ball) << "a disco ball is destroyed, never pooled";
    ExpectCleanBoard();
}

TEST_F(DiscoBallTest, ABallWithNoBlockOfItsColourStillGoesOff) {
    Load(LevelText(2, 1, {13, 2}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> ball(At(0, 0));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // With no targets the 0.06 s steps drop out, which leaves 0.4 + 1.5 + 0.5 = 2.4 s.
    StepTo(0.4 + 1.5 + 0.5 + kTol);
    EXPECT_FALSE(ball);
    ExpectCleanBoard();
}

// A rocket half passes a block the ball has already taken.
TEST_F(DiscoBallTest, ABlockTheBallHasTakenIsNotHitByAPassingRocket) {
    // Row 1: B G [R] G [H]; row 0: [ball] B G Y P.
    Load(LevelText(5, 2, {12, 2, 2, 4, 4, 3, 5, 4, 6, 8}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> red(At(2, 1));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // The ray to the one red is due at 0.4 s, so by now the ball has taken it and the rocket comes
    // second.
    StepTo(0.5);
    ASSERT_TRUE(red->isExploded);
    ASSERT_TRUE(Tap(4, 1));
    // Late enough for the half to have passed column 2, early enough to come before the ball's
    // blast at 1.96 s.
    StepTo(1.5);
    EXPECT_FALSE(red->isSuspended) << "the half passed it at 0.68 s";
    // Drops the rocket's events so that the count below sees what the blast collects.
    events.clear();
    StepTo(0.4 + 0.06 + 1.5 + kTol);
    EXPECT_TRUE(red->isSuspended);
    EXPECT_NEAR(RemovedAt(2, 1, 3), 0.4 + 0.06 + 1.5, kTol);
    EXPECT_EQ(Count("collected:3@2,1/by12"), 1) << "collected by the ball";
    ExpectCleanBoard();
}

// A balloon landing between a block's ray and its wobble takes the block off the board; the
// ball then skips it, and nothing may keep the board busy afterwards.
TEST_F(DiscoBallTest, ABlockTakenAwayBeforeItsWobbleLeavesTheBoardAtRest) {
    Load(LevelText(3, 1, {12, 3, 3}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> red(At(1, 0));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(0.45);  // its ray is out, its wobble starts at 0.6 s
    ASSERT_TRUE(red->isExploded);
    ASSERT_FALSE(red->isShaking);
    red->Suspend();
    // Past both wobbles, due at 0.6 s and 0.66 s.
    StepTo(0.7);
    EXPECT_FALSE(red->isShaking) << "a piece off the board does not wobble";
    // Two targets were taken, so the show still runs to 0.4 + 0.12 + 1.5 + 0.5 = 2.52 s although
    // one of them has left.
    StepTo(0.4 + 0.12 + 1.5 + 0.5 + kTol);
    EXPECT_TRUE(grid->itemFactory->IsCached(red.get())) << "the ball let go of it";
    EXPECT_EQ(Count("collected:3@2,0/by12"), 1);
    EXPECT_EQ(Count("collected:3@1,0/by12"), 0) << "taken away, it is not counted again";
    ExpectCleanBoard();
}

TEST_F(DiscoBallTest, TwoBallsOfOneColourTakeEachBlockOnce) {
    // Two red balls apart, reds between them.
    Load(LevelText(5, 1, {12, 3, 2, 3, 12}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> first(At(0, 0)), second(At(4, 0));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // Neither ball has sent a ray yet: the first is due to at 0.4 s, the second at 0.5 s, so their
    // shows overlap on the same two reds.
    StepTo(0.1);
    ASSERT_TRUE(Tap(4, 0));
    ASSERT_TRUE(Settle(30000));
    EXPECT_EQ(Count("collected:3@1,0/by12"), 1);
    EXPECT_EQ(Count("collected:3@3,0/by12"), 1);
    EXPECT_EQ(RemovalsOf(3), 2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    ExpectCleanBoard();
}

TEST_F(DiscoBallTest, ARocketThroughADiscoBallLeavesNoDeadPieceInThePool) {
    // The rocket's right half outlives the ball's show and lets go of the destroyed ball.
    Load(LevelText(9, 1, {8, 2, 12, 3, 3, 2, 2, 2, 2}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> ball(At(2, 0));
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // The half meets the ball at (2 - 1.5) / 2.8 = 0.18 s, and a show with at most two targets
    // lasts 2.52 s, so the ball is gone by about 2.7 s. The half needs 9 / 2.8 = 3.21 s to leave
    // the board, so 2.9 s lies between the two.
    StepTo(2.9);
    EXPECT_FALSE(ball) << "the ball's show is over while the half still flies";
    EXPECT_FALSE(Halves(true).empty());
    ExpectCleanBoard();
    // Asks for the same type once the half has let go: a destroyed ball wrongly put in the pool
    // could be handed out here.
    Item* fresh = grid->CreateItem(ItemType::DiscoBall_Red, 0, 13, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsGone());
    fresh->Suspend();
}

// Adds nothing to the fixture; it groups the merge tests under their own name and keeps Rays() and
// RecordCreations().
class DiscoComboTest : public DiscoBallTest {};

TEST_F(DiscoComboTest, ABombComboPlacesBombsThatGoOneAtATime) {
    // Row 0: [red ball][bomb] B R B B R, blues above; a static box over the bomb keeps its cell
    // empty after the merge, so the reds the ball finds are exactly these two.
    Load(LevelText(7, 2, {12, 2, 10, 80, 2, 2, 3, 2, 2, 2, 2, 2, 3, 2},
                   R"("goals":[{"type":3,"count":9},{"type":10,"count":2}])"));
    ASSERT_TRUE(Settle());
    RecordCreations();
    std::vector<double> blasts;
    grid->onItemCreated.Connect(grid, [&](ItemType t) {
        if (t != ItemType::Bomb) return;
        Item* bomb = grid->gridItems.back().get();
        // Connected as each bomb is created, since placed bombs do not exist before the tap.
        bomb->OnExploded.Connect(bomb, [&](Item*) { blasts.push_back(Since()); });
    });
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(0.5);
    ASSERT_EQ(Count("created:28"), 1);

    // The merge takes 0.45 s and the merged ball then waits its usual 0.4 s, so the first ray is
    // due at 0.85 s.
    const double merged = 0.45, rays = merged + 0.4;
    StepTo(rays + 0.06 + 0.5 + kTol);
    std::vector<Removal> bombs;
    for (const Removal& c : created)
        if (c.type == 10) bombs.push_back(c);
    ASSERT_EQ(bombs.size(), 2u);
    // Two frames of slack, because the merge and the ray are each rounded up to a frame.
    EXPECT_NEAR(bombs[0].t, rays + 0.5, 2 * kTol) << "0.5 s after its ray";
    EXPECT_NEAR(bombs[1].t, rays + 0.06 + 0.5, 2 * kTol);
    EXPECT_EQ(bombs[0].x, 3);
    EXPECT_EQ(bombs[1].x, 6);
    EXPECT_EQ(Reached(ItemType::RedBlock), 0) << "replaced blocks count for nothing";
    auto* placed = dynamic_cast<Item_Special*>(At(3, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->canGlowActive);
    EXPECT_TRUE(placed->isLocked()) << "held by the ball until its turn";

    // 0.85 + 0.12 + 1.5 = 2.47 s. The bombs then go at 2.87 s and 3.27 s, and stepping to 3.47 s
    // covers both.
    const double start = rays + 2 * 0.06 + 1.5;
    StepTo(start + 1.0);
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_NEAR(blasts[0], start + 0.4, 2 * kTol);
    EXPECT_NEAR(blasts[1], blasts[0] + 0.4, 2 * kTol);
    ExpectCleanBoard();
    EXPECT_EQ(Reached(ItemType::Bomb), 2) << "placed bombs count when they go";
}

TEST_F(DiscoComboTest, APlacedBombSetOffByAnotherLeavesTheQueueAndRestartsTheCount) {
    // Reds at 3 and 4 touch, so the first placed bomb chains into the second; the red at 8 waits.
    Load(LevelText(9, 2, {12, 2, 10, 80, 2, 2, 3, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2}));
    ASSERT_TRUE(Settle());
    std::map<int, double> blastAt;
    grid->onItemCreated.Connect(grid, [&](ItemType t) {
        if (t != ItemType::Bomb) return;
        Item* bomb = grid->gridItems.back().get();
        // Copied into the handler by value: it runs long after this local is gone.
        const int x = bomb->x;
        bomb->OnExploded.Connect(bomb, [&, x](Item*) { blastAt[x] = Since(); });
    });
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle(30000));
    ASSERT_EQ(blastAt.size(), 3u);
    // Three targets give 0.85 + 0.18 + 1.5 = 2.53 s, so the blasts fall at 2.93, 3.13 and 3.53 s.
    // Had the count not restarted at the chained bomb, the last would come at 3.33 s.
    const double start = 0.45 + 0.4 + 3 * 0.06 + 1.5;
    EXPECT_NEAR(blastAt[3], start + 0.4, 2 * kTol);
    EXPECT_NEAR(blastAt[4], blastAt[3] + 0.2, 2 * kTol) << "a chain link, not its turn in the queue";
    EXPECT_NEAR(blastAt[8], blastAt[4] + 0.4, 2 * kTol) << "the count restarted";
    ExpectCleanBoard();
}

TEST_F(DiscoComboTest, BombsReplaceTheBlocksFromTheTopRowDown) {
    Load(LevelText(4, 3, {12, 10, 4, 3, 2, 3, 2, 3, 4, 3, 3, 2}));
    ASSERT_TRUE(Settle());
    RecordCreations();
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(0.45 + 0.2);  // merged; the ball is taking its targets at 0.85 s
    // Counted after the merge and not written as a number, because the cell the bomb left can be
    // refilled with another red.
    const size_t reds = grid->GetItemsOfType(ItemType::RedBlock).size();
    // With five reds this is 1.75 s: after the last bomb is placed at 1.59 s, before any of them
    // goes off.
    StepTo(0.45 + 0.4 + 0.06 * static_cast<double>(reds) + 0.6);
    std::vector<int> rows;
    for (const Removal& c : created)
        if (c.type == 10) rows.push_back(c.y);
    EXPECT_EQ(rows.size(), reds);
    // Read backwards the rows must not fall, so bombs in the same row are allowed. The next check
    // makes sure that more than one row took part.
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend())) << "highest row first";
    EXPECT_GT(rows.front(), rows.back());
    ExpectCleanBoard();
}

TEST_F(DiscoComboTest, ARocketComboPlacesRocketsThatCountWhenTheyGo) {
    // DISCO-ROCKET: a red ball with a rocket above it; three reds.
    Load(LevelText(3, 3, {12, 8, 4, 3, 4, 3, 4, 3, 4}, R"("goals":[{"type":3,"count":9}])"));
    ASSERT_TRUE(Settle());
    RecordCreations();
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    StepTo(0.5);
    ASSERT_EQ(Count("created:22"), 1);
    StepTo(0.45 + 0.2);
    // The merge empties a cell and its refill may be red, so the expected number is read from the
    // board.
    const int reds = static_cast<int>(grid->GetItemsOfType(ItemType::RedBlock).size());
    const double rays = 0.45 + 0.4;
    StepTo(rays + 0.06 * reds + 0.5 + kTol);
    int rockets = 0;
    // Each placed rocket may be of either direction, 8 or 9.
    for (const Removal& c : created) rockets += c.type == 8 || c.type == 9;
    EXPECT_EQ(rockets, reds) << "one rocket per red block";
    EXPECT_EQ(Reached(ItemType::RedBlock), 0) << "replaced blocks count for nothing";
    ASSERT_TRUE(Settle(30000));
    EXPECT_EQ(RemovalsOf(8) + RemovalsOf(9), reds + 1) << "the placed rockets and the merged one";
    ExpectCleanBoard();
}

TEST_F(DiscoComboTest, APlacedPieceDestroyedMeanwhileDoesNotKeepTheBallWaiting) {
    Load(LevelText(5, 1, {12, 10, 2, 3, 2}));
    ASSERT_TRUE(Settle());
    engine::Ref<Item> bomb;
    grid->onItemCreated.Connect(grid, [&](ItemType t) {
        // Keeps the newest bomb; the one in the level was made before this handler was connected.
        if (t == ItemType::Bomb) bomb = grid->gridItems.back();
    });
    Mark();
    ASSERT_TRUE(Tap(0, 0));
    // The bomb is placed at about 1.35 s and the count starts no sooner than 2.41 s, so at 2 s the
    // ball is still waiting with it in the queue.
    StepTo(2.0);
    ASSERT_TRUE(bomb);
    // Destroys the object without exploding the piece, so the ball has to notice by itself that
    // the piece is gone.
    bomb->gameObject().Destroy();
    ExpectCleanBoard();
}

}  // namespace
}  // namespace Quorvel::testing
