/*
 * Plays matches to their end and checks what follows. After a win the leftover moves turn into
 * rockets, the mascot leaves and the result opens; after a loss the counters are reported and the
 * try-again window opens. EndGameTest adds the effects to the match fixture, StartWithEffects
 * hands them to the match, and Win ends it with a chosen number of moves. Static MatchHooks write
 * into `reports`, while StepUntil drives the frames. Derived fixtures remove sparkles, rocket
 * templates or the controller, or run ExplodeNoneBlockItems on its own.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "MatchTestSupport.h"
#include "game/match/display/MoveDisplayer.h"
#include "game/match/effects/FinishGameEffect.h"
#include "game/match/effects/Firefly.h"
#include "game/match/effects/MatchEffects.h"
#include "game/match/effects/LogoAnimation.h"
#include "game/match/effects/MoveSparkleEffect.h"

namespace Quorvel::testing {
namespace {

// The match with the end-of-level effects of the scene: the mascot, the finish cover, the banner
// and sparkle templates, and a moves counter above the board for the sparkles to start from.
class EndGameTest : public GameMatchTest {
protected:
    // The hooks are static and capture this fixture, so the destructor has to empty them, or a
    // later match would call into an object that is gone. `reports` keeps the order of the calls,
    // which the report tests compare as a whole.
    EndGameTest() {
        MatchEffects::RegisterTemplates(world->templates());
        effects = MatchEffects::Build(*world->scenes().GetSceneByName("Board"), *bar->parent());
        movesLabel = &world->CreateObject("Moves").AddComponent<MoveDisplayer>();
        movesLabel->transform().setPosition({0, 8, 0});
        reports.clear();
        MatchHooks::MissleCreated = [this](int n) { reports.push_back("rockets:" + std::to_string(n)); };
        MatchHooks::BombCreated = [this](int n) { reports.push_back("bombs:" + std::to_string(n)); };
        MatchHooks::DiscoBallCreated = [this](int n) { reports.push_back("discos:" + std::to_string(n)); };
        MatchHooks::StarCollected = [this](int n) { reports.push_back("stars:" + std::to_string(n)); };
    }
    ~EndGameTest() override {
        MatchHooks::MissleCreated = nullptr;
        MatchHooks::BombCreated = nullptr;
        MatchHooks::DiscoBallCreated = nullptr;
        MatchHooks::StarCollected = nullptr;
    }

    // A 5 x 4 board of blocks; the blue pair at (0,0)-(1,0) reaches the goal of two blues.
    static std::string WinLevel() {
        std::vector<int> cells;
        // Cells are listed column by column, so (x, y) is at x * 4 + y. Going right changes the
        // colour by one step and going up by two, modulo four, so no two neighbours match: (1,1)
        // gives 3 + 3 = 6, purple. The blue pair set below is then the only group at the start.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 4; ++y) cells.push_back(3 + (x + 2 * y) % 4);  // red, green, yellow, purple
        cells[0 * 4 + 0] = 2;
        cells[1 * 4 + 0] = 2;
        return LevelText(5, 4, cells, R"("goals":[{"type":2,"count":2}])");
    }

    // The effects are handed over after Start and before the match can end, since the victory
    // sequence works with these fields. A test that calls plain Start would run without them.
    void StartWithEffects(const std::string& level) {
        Start(level);
        match->firefly = effects.firefly;
        match->finishGameEffect = effects.finishGameEffect;
        match->moveDisplayer = movesLabel;
        match->canvasTransform = bar->parent();
        match->logoAnimationPrefab = MatchEffects::kLogoAnimation;
        match->moveSparkleEffectPrefab = MatchEffects::kMoveSparkleEffect;
        Step(100);  // past the sound facade's start-up silence
    }
    // Wins with `moves` left: the blue pair is the last goal.
    void Win(int moves) {
        // The winning tap costs a move itself, so one more is put on the counter: Win(3) sets 4
        // and the sequence begins with 3.
        match->Moves(moves + 1);
        TapCell(0, 0);
        ASSERT_TRUE(match->isEnded());
    }
    int Created(ItemType t) const { return Count("created:" + std::to_string(ToInt(t))); }
    int Rockets() const { return Created(ItemType::HorizontalRocket) + Created(ItemType::VerticalRocket); }
    int Sparkles() const {
        int n = 0;
        // Sparkles are looked for among the scene's roots only. One that is already being
        // destroyed is left out, so the count means sparkles still in flight.
        for (engine::GameObject* go : world->scenes().GetSceneByName("Board")->GetRootGameObjects())
            if (go->GetComponent<MoveSparkleEffect>() && !go->IsDestroying()) ++n;
        return n;
    }
    // Steps until pred holds, at most `seconds`; false on timeout.
    template <class Pred>
    bool StepUntil(Pred pred, double seconds) {
        // The predicate runs before each frame and once more after the deadline, so a change made
        // by the last frame still counts. It can run many times, which the victory test uses to
        // record history.
        const double until = Now() + seconds;
        while (Now() < until) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    bool VictoryOpen() const { return Opened("MatchVictoryWindow") > 0; }

    MatchEffects effects;
    MoveDisplayer* movesLabel = nullptr;
    std::vector<std::string> reports;
};

// ---------------------------------------------------------------- the whole victory

TEST_F(EndGameTest, MovesLeftBecomeRocketsThatGoOffThenTheMascotLeavesAndTheResultOpens) {
    StartWithEffects(WinLevel());
    Win(3);
    EXPECT_TRUE(lockScreen->activeSelf());

    // The sparkles leave the counter 200 ms apart, each taking a move; each landing makes a
    // rocket worth 2000 that is not counted as made by the player.
    std::vector<std::pair<double, int>> counter;  // when the moves changed, and to what
    std::vector<int> jumps;                        // score steps of the victory
    int moves = match->Moves(), score = match->Score();
    const int before = Rockets();
    bool bannerShown = false;
    // The predicate doubles as a recorder that looks at the match on each frame. Two score gains
    // within one frame would merge into a single step, so the count of 2000s below relies on the
    // landings falling in different frames.
    ASSERT_TRUE(StepUntil([&] {
        bannerShown = bannerShown || world->FindObjectOfType<LogoAnimation>() != nullptr;
        if (match->Moves() != moves) counter.emplace_back(Now(), moves = match->Moves());
        // std::exchange stores the new score and returns the old one, so the difference is the
        // gain: going from 5000 to 7000 pushes 2000.
        if (match->Score() != score) jumps.push_back(match->Score() - std::exchange(score, match->Score()));
        return VictoryOpen();
    }, 30));
    ASSERT_EQ(counter.size(), 3u);
    EXPECT_EQ(counter[0].second, 2);
    EXPECT_EQ(counter[1].second, 1);
    EXPECT_EQ(counter[2].second, 0);
    for (size_t i = 1; i < counter.size(); ++i) EXPECT_NEAR(counter[i].first - counter[i - 1].first, 0.2, 0.02);
    EXPECT_EQ(std::count(jumps.begin(), jumps.end(), 2000), 3);
    EXPECT_EQ(Rockets() - before, 3);
    EXPECT_EQ(Count("removed:8") + Count("removed:9"), 3) << "the victory rockets went off";
    // Rockets made from leftover moves do not count as the player's, so the result still says 0
    // although three were created.
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount, 0);
    EXPECT_EQ(Played("remaining_throw"), 3);
    EXPECT_EQ(Played("remaining_place"), 3);
    EXPECT_EQ(Played("applause"), 1);
    EXPECT_TRUE(bannerShown);
    EXPECT_EQ(world->FindObjectOfType<LogoAnimation>(), nullptr) << "the banner goes before the mascot leaves";
    EXPECT_TRUE(effects.firefly->IsMoveOutPlayed());
    EXPECT_TRUE(effects.finishGameEffect->gameObject().activeSelf());
    EXPECT_FALSE(lockScreen->activeSelf());
    EXPECT_EQ(GameMatch::lastMatchResult.point, starBar->Point());
}

TEST_F(EndGameTest, AWinWithNoMovesLeftSkipsTheRockets) {
    StartWithEffects(WinLevel());
    // The counter is set to 1 and the winning tap uses it up, so nothing is left to throw.
    Win(0);
    ASSERT_TRUE(StepUntil([&] { return VictoryOpen(); }, 30));
    EXPECT_EQ(Rockets(), 0);
    EXPECT_EQ(Played("remaining_throw"), 0);
    EXPECT_EQ(match->Moves(), 0);
}

TEST_F(EndGameTest, MoreMovesThanBlocksMakeOnlyAsManyRocketsAndTheRestStayOnTheCounter) {
    StartWithEffects(LevelText(3, 1, {2, 2, 3}, R"("goals":[{"type":2,"count":2}])"));
    Win(5);
    // Refill drops blocks into the two cells; three blocks in all.
    ASSERT_TRUE(StepUntil([&] { return VictoryOpen(); }, 30));
    const int blocks = Rockets();
    EXPECT_GE(blocks, 1);
    EXPECT_LE(blocks, 3);
    // Moves without a block to land on are not spent: with three rockets, 2 of the 5 stay on the
    // counter.
    EXPECT_EQ(match->Moves(), 5 - blocks);
}

// A victory whose sparkles go before they land (true) or whose rockets cannot be made (false).
class EndGameLostPieceTest : public EndGameTest, public ::testing::WithParamInterface<bool> {};

// In both cases a step the victory waits for never happens as planned, and the result window must
// open all the same.
TEST_P(EndGameLostPieceTest, SparklesThatNeverLandOrRocketsThatCannotBeMadeDoNotHoldTheVictory) {
    const bool destroySparkles = GetParam();
    LogRecorder log;
    if (!destroySparkles) {
        // With both templates gone, neither direction of rocket can be created, whichever one the
        // victory picks.
        grid->itemFactory->itemPrefabs.erase(ItemType::HorizontalRocket);
        grid->itemFactory->itemPrefabs.erase(ItemType::VerticalRocket);
    }
    StartWithEffects(WinLevel());
    const int before = Rockets();
    Win(3);
    if (destroySparkles) {
        ASSERT_TRUE(StepUntil([&] { return Sparkles() > 0; }, 10));
        // Only the sparkles in flight at this moment go. Later ones leave the counter afterwards
        // and may still land, so the check below asks for fewer than three rockets and not for
        // none.
        for (engine::GameObject* go : world->scenes().GetSceneByName("Board")->GetRootGameObjects())
            if (go->GetComponent<MoveSparkleEffect>()) go->Destroy();
    }
    ASSERT_TRUE(StepUntil([&] { return VictoryOpen(); }, 30));
    if (destroySparkles) {
        EXPECT_LT(Rockets() - before, 3) << "a sparkle that never landed made no rocket";
    } else {
        EXPECT_EQ(Rockets(), before);
        // One error for each of the three leftover moves, so the sequence tries every one of them
        // instead of giving up at the first.
        EXPECT_EQ(log.Errors("could not be made"), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Lost, EndGameLostPieceTest, ::testing::Bool());

// ---------------------------------------------------------------- lock screen and result

TEST_F(EndGameTest, TheLockScreenOpensTheResultOnlyOnceTheBannerPhaseIsOver) {
    StartWithEffects(WinLevel());
    // The mascot's exit never reports: the sequence holds after the rockets.
    effects.firefly->animator->setSpeed(0);
    Win(2);
    // A tap right after the win comes too early as well: no result may open before the mascot has
    // begun to leave.
    match->OnLockScreenClicked();
    ASSERT_TRUE(StepUntil([&] { return Sparkles() > 0; }, 10)) << "the rocket phase";
    match->OnLockScreenClicked();
    Frame();
    EXPECT_FALSE(VictoryOpen()) << "a tap during the rockets does nothing";

    ASSERT_TRUE(StepUntil([&] { return effects.firefly->isMovingOut(); }, 20));
    Step(3000);
    EXPECT_FALSE(VictoryOpen()) << "no exit, no result";
    EXPECT_TRUE(lockScreen->activeSelf());
    // Read before the click, so the result can be compared with what the star bar showed at that
    // moment.
    const int point = starBar->Point(), stars = starBar->StarCount();
    match->OnLockScreenClicked();
    // There is no frame between the click and this check: the tap opens the result directly and
    // does not wait for the sequence.
    EXPECT_EQ(Opened("MatchVictoryWindow"), 1);
    EXPECT_EQ(GameMatch::lastMatchResult.point, point);
    EXPECT_EQ(GameMatch::lastMatchResult.starCount, stars);
    EXPECT_FALSE(lockScreen->activeSelf());

    // The exit reports at last: the sequence's own call opens nothing more.
    effects.firefly->animator->setSpeed(1);
    Step(3000);
    // By now the result has had three more chances to open: the mascot's late exit, another tap
    // and a direct call. Still one window and one star report are expected.
    match->OnLockScreenClicked();
    match->ShowMatchResultWindow();
    Frame();
    EXPECT_EQ(Opened("MatchVictoryWindow"), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "stars:" + std::to_string(stars)), 1);
}

TEST_F(EndGameTest, AWinReportsRocketsBombsDiscosThenStarsAndALossTheCountersOnly) {
    StartWithEffects(WinLevel());
    // The creation events are raised by hand, so the match counts pieces without any being made on
    // the board.
    grid->onItemCreated.Raise(ItemType::VerticalRocket);
    grid->onItemCreated.Raise(ItemType::Bomb);
    grid->onItemCreated.Raise(ItemType::Bomb);
    grid->onItemCreated.Raise(ItemType::DiscoBall_Blue);
    Win(2);
    EXPECT_TRUE(reports.empty()) << "a win reports with its result";
    ASSERT_TRUE(StepUntil([&] { return VictoryOpen(); }, 30));
    const std::string stars = "stars:" + std::to_string(GameMatch::lastMatchResult.starCount);
    // Win(2) leaves two moves that become rockets, so counting those as well would give
    // "rockets:3".
    EXPECT_EQ(reports, (std::vector<std::string>{"rockets:1", "bombs:2", "discos:1", stars}))
        << "the victory rockets are not counted";
}

TEST_F(EndGameTest, ALossReportsTheThreeCountersAndASecondEndChangesNothing) {
    StartWithEffects(WinLevel());
    grid->onItemCreated.Raise(ItemType::HorizontalRocket);
    match->QuitMatch();
    // A loss reports at once, without waiting for a window, and has no stars line.
    EXPECT_EQ(reports, (std::vector<std::string>{"rockets:1", "bombs:0", "discos:0"}));
    // False means the match had already ended. The calls that follow try the other ways to end it,
    // a board without moves and a goal reached late, and none may add a report or a second window.
    EXPECT_FALSE(match->EndGame());
    grid->onNoPossibleMove.Raise();
    TapCell(0, 0);  // a goal reached afterwards by a piece still working
    grid->onGoalItemCollected.Raise(ItemType::BlueBlock);
    Step(8000);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_FALSE(VictoryOpen());
    EXPECT_EQ(Opened("MatchTryAgainWindow"), 1);
    EXPECT_FALSE(effects.firefly->isMovingOut());
}

// ---------------------------------------------------------------- the controller going

// Which moment of the victory the controller goes at.
class EndGameLeaveTest : public EndGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndGameLeaveTest, TheControllerGoingMidSequenceEndsItQuietly) {
    // The entries follow the order of the victory, and the test parameter picks one of them by
    // index.
    const std::function<bool()> reached[] = {
        [this] { return Played("level_complete") > 0; },      // the banner is up
        [this] { return Sparkles() > 0; },                     // sparkles in flight
        [this] { return Count("removed:8") + Count("removed:9") > 0; },  // the rockets going off
        [this] { return effects.firefly->isMovingOut(); },     // the mascot leaving
    };
    StartWithEffects(WinLevel());
    Win(3);
    ASSERT_TRUE(StepUntil(reached[GetParam()], 20));
    match->gameObject().Destroy();
    // Long enough for whatever is left of the sequence to show itself. The reports stay empty
    // because a win sends them together with its result, which no longer opens.
    Step(8000);
    EXPECT_FALSE(VictoryOpen());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(GameMatch::Instance(), nullptr);
    EXPECT_FALSE(effects.finishGameEffect->gameObject().activeSelf());
}

// The range leaves out its upper end, giving 0 to 3, one for each entry of `reached`. A new moment
// needs the end raised too.
INSTANTIATE_TEST_SUITE_P(Moments, EndGameLeaveTest, ::testing::Range(0, 4));

// ---------------------------------------------------------------- specials and obstacles go off

class ExplodeNoneBlockItemsTest : public EndGameTest {
protected:
    // Records every explosion of the pieces, with its time.
    void Watch(const std::vector<Item*>& pieces) {
        // The connections are kept in a member, so the recording lasts for the whole test. The
        // order of `booms` is the order of the explosions, and the tests measure the gaps from its
        // times.
        for (Item* p : pieces) {
            engine::Ref<Item> ref(p);
            connections.push_back(p->OnExploded.Connect([this, ref](Item*) { booms.emplace_back(ref, Now()); }));
        }
    }
    std::vector<std::pair<engine::Ref<Item>, double>> booms;
    std::vector<engine::Connection> connections;
};

// Seeds of the game's generator: the order of the three differs between them.
class ExplodeOrderTest : public ExplodeNoneBlockItemsTest, public ::testing::WithParamInterface<uint32_t> {
public:
    // Shared by all seeds of the suite, because one run sees only one order. The check made at
    // seed 8 needs the earlier seeds to have run in the same process.
    static inline std::map<std::vector<int>, int> orders;
};

TEST_P(ExplodeOrderTest, OnlyTheNonBlocksGoOffOneByOneAtLeast300MsApartInRandomOrder) {
    // Two obstacles and a blue block; a disco ball of the purple that is not on the board.
    StartWithEffects(LevelText(4, 2, {80, 2, 80, 3, 4, 5, 3, 4}, R"("goals":[{"type":6,"count":9}])"));
    Item* disco = grid->CreateItem(ItemType::DiscoBall_Purple, 3, 1, true);
    ASSERT_NE(disco, nullptr);
    Item* first = At(0, 0);
    Item* second = At(1, 0);
    Watch({first, second, disco, At(0, 1)});
    // Seeded after the board is built and right before the run, so what Start drew has no
    // influence on the order.
    BoardRandom::Seed(GetParam());
    engine::Task<void> run = match->ExplodeNoneBlockItems(grid->gridItems);
    ASSERT_TRUE(StepUntil([&] { return run.isCompleted(); }, 5));
    ASSERT_EQ(booms.size(), 3u) << "the block stays";
    std::vector<int> order;
    for (size_t i = 0; i < booms.size(); ++i) {
        const engine::Ref<Item>& p = booms[i].first;
        // 2 stands for the disco ball, 1 for the second obstacle and 0 for the first. Sorting to
        // {0, 1, 2} then shows that each went off exactly once and the block did not.
        order.push_back(p == engine::Ref<Item>(disco) ? 2 : p == engine::Ref<Item>(second) ? 1 : 0);
        if (i) EXPECT_GE(booms[i].second - booms[i - 1].second, 0.3 - 1e-6);
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    ++orders[order];
    if (GetParam() == 8) {
        EXPECT_GT(orders.size(), 1u) << "the order is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExplodeOrderTest, ::testing::Range(1u, 9u));

TEST_F(ExplodeNoneBlockItemsTest, APieceThatWentOffByItselfIsNotSetOffAgainAndHoldsTheNextBack) {
    StartWithEffects(LevelText(5, 1, {80, 80, 80, 80, 2}, R"("goals":[{"type":6,"count":9}])"));
    std::vector<Item*> boxes = {At(0, 0), At(1, 0), At(2, 0), At(3, 0)};
    Watch(boxes);
    engine::Task<void> run = match->ExplodeNoneBlockItems(grid->gridItems);
    ASSERT_TRUE(StepUntil([&] { return booms.size() == 1; }, 1));
    // About half of the 0.3 s pause, so the next box has not gone off yet when the outside blast
    // comes.
    Step(150);
    // Another piece's blast reaches a listed box that survives it (its mark cleared).
    Item* hit = nullptr;
    for (Item* b : boxes)
        if (std::none_of(booms.begin(), booms.end(), [&](const auto& x) { return x.first.get() == b; })) hit = b;
    ASSERT_NE(hit, nullptr);
    const double hitAt = Now();
    hit->Explode();
    // Clearing the mark makes the box look untouched, so skipping it has to come from having
    // noticed the blast itself and not from its state.
    hit->SetIsNotExploded();
    ASSERT_TRUE(StepUntil([&] { return run.isCompleted(); }, 5));
    ASSERT_EQ(booms.size(), 4u) << "four boxes, each once";
    EXPECT_EQ(std::count_if(booms.begin(), booms.end(), [&](const auto& x) { return x.first.get() == hit; }), 1);
    // booms[0] is the run's first box, booms[1] the outside blast and booms[2] the run's next. If
    // the first came at 0 and the blast at 0.15 s, the next may come at 0.45 s at the earliest and
    // not at 0.3 s.
    EXPECT_GE(booms[2].second - hitAt, 0.3 - 1e-6) << "the next waits 0.3 s after the blast";
}

TEST_F(ExplodeNoneBlockItemsTest, APieceThatLeftTheBoardAndCameBackIsSkipped) {
    // Ten boxes make a long run: even with one taken away, nine blasts at least 0.3 s apart need
    // 2.4 s, which leaves time for the piece to come back while the list is still being worked
    // through.
    std::vector<int> cells(10, 80);
    cells.push_back(2);
    StartWithEffects(LevelText(11, 1, cells, R"("goals":[{"type":6,"count":9}])"));
    std::vector<Item*> boxes;
    for (int x = 0; x < 10; ++x) boxes.push_back(At(x, 0));
    Watch(boxes);
    engine::Task<void> run = match->ExplodeNoneBlockItems(grid->gridItems);
    ASSERT_TRUE(StepUntil([&] { return booms.size() == 1; }, 1));
    // Takes one of the first two boxes, whichever did not just go off, so the piece removed is
    // still waiting its turn.
    Item* gone = boxes[0] == booms[0].first.get() ? boxes[1] : boxes[0];
    engine::Ref<Item> goneRef(gone);
    const int x = gone->x;
    gone->Suspend();
    // The pool hands it back as a new piece after its delay.
    Step(ItemFactory::kCacheDelaySeconds * 1000 + 100);
    Item* again = grid->CreateItem(ItemType::IronBox, static_cast<float>(x), 0, true);
    ASSERT_EQ(again, gone) << "the same object, reused";
    int reusedBooms = 0;
    // The reused object gets a listener of its own, since a blast in its new life must be told
    // apart from those Watch records.
    engine::Connection c = again->OnExploded.Connect([&](Item*) { ++reusedBooms; });
    ASSERT_TRUE(StepUntil([&] { return run.isCompleted(); }, 5));
    EXPECT_EQ(reusedBooms, 0);
    // The first blast and the eight boxes left. The run's list still names the reused object, but
    // the piece it stood for has left the board.
    EXPECT_EQ(booms.size(), 9u);
}

// ---------------------------------------------------------------- the mascot's moods

TEST_F(EndGameTest, TheMascotFollowsTheMoves) {
    StartWithEffects(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}])"));
    Firefly* mascot = effects.firefly.get();
    // From 6 the decrease leaves 5, where the mascot is scared, and five more make 10, where it is
    // calm again. From 1 it leaves 0, which loses the match, so the mascot is sad and the lock
    // screen comes up.
    match->Moves(6);
    match->DecreaseMoves();
    EXPECT_EQ(mascot->Status, Firefly::StatusEnum::Scared);
    match->IncreaseMovesCount(5);
    EXPECT_EQ(mascot->Status, Firefly::StatusEnum::Idle);
    match->Moves(1);
    match->DecreaseMoves();
    EXPECT_EQ(mascot->Status, Firefly::StatusEnum::Sad);
    EXPECT_TRUE(lockScreen->activeSelf());
}

}  // namespace
}  // namespace Quorvel::testing
