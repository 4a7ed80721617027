/*
 * Drives whole matches through the game world and checks what the player and the wallet would see.
 * A typical test fills the static inputs of GameMatch (LevelsInfo, boosters) and the wallet,
 * starts a match on the fixture's grid, lets simulated time pass with Frame or Step, then reads
 * the score, opened dialogs, played sounds and saved counters. Because those statics, the scripted
 * random draws and the hooks outlive a single match, they have to be set before the start and
 * cleared or overwritten between cases. Many checks come in pairs around a moment in time, one
 * just before something may happen and one after it must have happened.
 */
#include "game/match/GameMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchTestSupport.h"

namespace Quorvel::testing {
namespace {

// Level texts with distinct move counts (file i has i + 1 moves), to see which file was loaded.
std::vector<engine::codec::Json> NumberedFiles(int count) {
    std::vector<engine::codec::Json> files;
    for (int i = 0; i < count; ++i) {
        // The text is parsed anew for each file, so changing the moves of one entry leaves the
        // others alone. File index 42 therefore reads 43 moves.
        auto json = engine::codec::ParseJson(LevelText(2, 1, {2, 3}));
        (*json)["moves"] = i + 1;
        files.push_back(*json);
    }
    return files;
}

// ---------------------------------------------------------------- level choice

TEST(GameMatchLevelChoice, PicksTheFileForTheLevelAndClampsToTheFilesThereAre) {
    struct Case {
        int level;
        size_t files;
        std::vector<int> draws;  // scripted random draws
        std::optional<size_t> index;
    };
    // Levels count from 1 and indexes from 0, so level 600 takes index 599, and level 0 shares
    // index 0 with level 1. Above 600 the scripted draw becomes the index, as with 37. Level 450
    // with 300 files falls back to the last one, 299, and with no files there is no index at all.
    const std::vector<Case> cases = {
        {0, 700, {}, 0},      {1, 700, {}, 0},        {600, 700, {}, 599},
        {601, 700, {37}, 37}, {900, 700, {600}, 600}, {900, 700, {9999}, 600},  // never past the first 601
        {450, 300, {}, 299},  {900, 300, {299}, 299}, {5, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a draw one case did not use cannot answer the next one.
        BoardRandom::ClearScript();
        BoardRandom::Script(c.draws);
        EXPECT_EQ(GameMatch::ChooseLevelIndex(c.level, c.files), c.index) << "level " << c.level << " of " << c.files;
    }
    BoardRandom::ClearScript();
}

TEST_F(GameMatchTest, LoadsTheFileOfTheWalletsLevel) {
    // Level 650 is past the numbered levels, so the draw of 42 picks index 42, whose file has 43
    // moves. The other levels ignore the draw.
    for (auto [level, moves] : {std::pair{0, 1}, {7, 7}, {600, 600}, {650, 43}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        wallet->SetResourceValue(ResourceType::CurrentLevel, level);
        BoardRandom::Script({42});  // the file a level above 600 replays
        engine::GameObject& go = world->CreateObject("GameMatch");
        // The object stays inactive until the grid and the files are in place, because activation
        // is what sets the component going.
        go.SetActive(false);
        auto& m = go.AddComponent<GameMatch>();
        m.itemGrid = grid;
        GameMatch::LevelsInfo = NumberedFiles(700);
        go.SetActive(true);
        Frame();
        EXPECT_EQ(m.Moves(), moves);
        go.Destroy();
        Frame();
        // Three of the four levels never use the draw, so it is dropped here instead of piling up
        // for the next round.
        BoardRandom::ClearScript();
    }
}

TEST_F(GameMatchTest, WithoutLevelFilesTheMatchLogsAndDoesNotStart) {
    GameMatch::LevelsInfo.clear();
    match = &world->CreateObject("GameMatch").AddComponent<GameMatch>();
    match->itemGrid = grid;
    Frame();
    Frame();
    EXPECT_FALSE(match->isStarted());
    // The grid takes its size from a level, so a width of 0 shows that none was laid out.
    EXPECT_EQ(grid->gridWidth, 0);
}

TEST_F(GameMatchTest, AnUnreadableLevelTextKeepsTheOthersInTheirPlaces) {
    // The first text breaks off and does not parse. The third is valid JSON but an array, not an
    // object. Both must become empty objects, since a level finds its file by index and dropping
    // an entry would shift each level after it.
    grid->levels = {"{\"width\": 2,", LevelText(2, 1, {2, 3}), "[1, 2]"};
    engine::GameObject& go = world->CreateObject("GameMatch");
    go.SetActive(false);
    go.AddComponent<GameMatch>().itemGrid = grid;
    go.SetActive(true);
    // No frame runs between activation and this check, so the texts have to be parsed during
    // activation itself. The assertion also stops the test before it indexes a list that is too
    // short.
    ASSERT_EQ(GameMatch::LevelsInfo.size(), 3u);
    EXPECT_EQ(GameMatch::LevelsInfo[0], engine::codec::Json::object());
    EXPECT_EQ(GameMatch::LevelsInfo[1]["width"], 2);
    EXPECT_EQ(GameMatch::LevelsInfo[2], engine::codec::Json::object());
}

// ---------------------------------------------------------------- hearts and crowns

TEST_F(GameMatchTest, TakesAHeartUnlessUnlimitedHeartsLast) {
    struct Case {
        const char* name;
        std::optional<std::string> expiry;
        int hearts;
        int after;
        bool taken;
    };
    // The expiry moment itself still counts as unlimited: at kNow the 3 hearts stay, one unit
    // earlier they drop to 2. Text that is no number is treated like no expiry. An empty wallet
    // stays at 0 instead of going negative, and then no heart is reported as taken.
    const std::vector<Case> cases = {
        {"no unlimited hearts", std::nullopt, 3, 2, true},
        {"expired", std::to_string(kNow - 1), 3, 2, true},
        {"expiring now", std::to_string(kNow), 3, 3, false},
        {"running", std::to_string(kNow + 60'000), 3, 3, false},
        {"no heart left", std::nullopt, 0, 0, false},
        {"unreadable expiry", std::string("soon"), 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expiry) PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, *c.expiry);
        else PlayerPrefsHelper::DeleteKey(Game_Config::InfiniteHeartExpireTimeKey);
        wallet->SetResourceValue(ResourceType::Heart, c.hearts);
        // The flag is static and keeps its value between matches. Starting from the opposite of
        // the expected value proves that the match writes it in both directions.
        GameMatch::heartTaken = !c.taken;
        engine::GameObject& go = world->CreateObject("GameMatch");
        go.AddComponent<GameMatch>().itemGrid = grid;
        GameMatch::LevelsInfo = NumberedFiles(1);
        Frame();
        EXPECT_EQ(wallet->GetResourceValue(ResourceType::Heart), c.after);
        EXPECT_EQ(GameMatch::heartTaken, c.taken);
        go.Destroy();
        Frame();
    }
}

TEST_F(GameMatchTest, ParksTheCrownsAndKeepsThemOnlyFromTheCrownLevelOn) {
    // At level 60 two crowns are parked, at level 50 they are lost, so the crown level lies above
    // 50 and no higher than 60. A negative count parks 0. The second case also shows that the 2
    // left in lastCrown by the first is overwritten.
    for (auto [level, crowns, parked] : {std::tuple{60, 2, 2}, {50, 2, 0}, {60, -3, 0}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        wallet->SetResourceValue(ResourceType::CurrentLevel, level);
        wallet->SetResourceValue(ResourceType::Crown, crowns);
        engine::GameObject& go = world->CreateObject("GameMatch");
        go.AddComponent<GameMatch>().itemGrid = grid;
        GameMatch::LevelsInfo = NumberedFiles(60);
        Frame();
        // The wallet is emptied in each of the cases, whether or not the crowns were parked.
        EXPECT_EQ(wallet->GetResourceValue(ResourceType::Crown), 0);
        EXPECT_EQ(GameMatch::lastCrown, parked);
        go.Destroy();
        Frame();
    }
}

TEST_F(GameMatchTest, TheStartIsSavedAtOnce) {
    Start();
    EXPECT_EQ(PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey).empty(), false);
    // The first check reads through the helper, this one asks the store beneath it, so a value
    // held by the helper alone would not pass.
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey(PlayerPrefsHelper::kEntryKey));
}

// ---------------------------------------------------------------- camera

TEST_F(GameMatchTest, TheCameraFramesTheBoard) {
    engine::Screen::SetSize(500, 1000);  // aspect 0.5
    struct Case {
        int w, h;
        float x, size;
    };
    // The size is the largest of three needs. The width needs (w / 2 + 0.85) / aspect, so 9
    // columns give 5.35 / 0.5 = 10.7. The height needs h / 2 + 0.85, so 13 rows give 7.35. A 3 x 3
    // board needs just 4.7 and gets the minimum of 7.3. The x is the middle column, (w - 1) / 2.
    for (const Case& c : std::vector<Case>{{9, 10, 4, 10.7f}, {3, 13, 1, 7.35f}, {3, 3, 1, 7.3f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::GameObject& go = world->CreateObject("Framing");
        go.SetActive(false);  // never started: only its framing runs
        GameMatch& m = go.AddComponent<GameMatch>();
        m.camera = camera;
        m.itemGrid = grid;
        grid->gridWidth = c.w;
        grid->gridHeight = c.h;
        camera->transform().setPosition({0, 2.5f, -10});
        m.PositionCamera();
        EXPECT_FLOAT_EQ(camera->transform().position().x, c.x);
        EXPECT_FLOAT_EQ(camera->transform().position().y, 2.5f) << "the camera keeps its height";
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4);

        // For the 9 x 10 board the middle row is at 4.5 and the shift adds 0.1 x 10.7, so the
        // camera ends at a height of 5.57. The shift scales with the view, which keeps the board
        // at the same place on the screen for each board size.
        m.boardViewShift = 0.1f;
        m.PositionCamera();
        EXPECT_NEAR(camera->transform().position().y, (c.h - 1) * 0.5f + 0.1f * c.size, 1e-4)
            << "with a shift the board's middle row sits that far below the view's centre";
    }
}

TEST_F(GameMatchTest, ATallBoardIsFramedBetweenTheBars) {
    engine::Screen::SetSize(500, 1000);  // aspect 0.5
    struct Case {
        int w, h;
        float size;
    };
    // Half the view is left between the bars: 3 x 13 needs (0.85 + 6.5) / 0.5; the others fit as before.
    for (const Case& c : std::vector<Case>{{3, 13, 14.7f}, {9, 9, 10.7f}, {3, 3, 7.3f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::GameObject& go = world->CreateObject("Framing");
        go.SetActive(false);
        GameMatch& m = go.AddComponent<GameMatch>();
        m.camera = camera;
        m.itemGrid = grid;
        m.boardViewBand = 0.5f;
        grid->gridWidth = c.w;
        grid->gridHeight = c.h;
        m.PositionCamera();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4);
        // For 3 x 13 both sides come to 7.35, as 14.7 x 0.5 equals 6.5 + 0.85. The small allowance
        // absorbs float rounding in such an exact fit.
        EXPECT_LE(c.h * 0.5f + m.boardSideMargin, camera->orthographicSize * m.boardViewBand + 1e-4)
            << "every row stands inside the band";
    }
}

// ---------------------------------------------------------------- pre-level boosters

// Eight blocks and a goal that stays open; the boosters land on three of them.
TEST_F(GameMatchTest, PreLevelBoostersLandOneByOneBeforeTheLevelStarts) {
    // The list has to be set before Start, since the match reads it while starting.
    // RandomDiscoBall is a request, not a piece: a disco ball of some colour lands in its place.
    GameMatch::boosters = std::vector<ItemType>{ItemType::VerticalRocket, ItemType::Bomb, ItemType::RandomDiscoBall};
    std::vector<std::pair<ItemType, double>> created;
    grid->onItemCreated.Connect(grid, [&](ItemType t) { created.emplace_back(t, Now()); });
    // A goal of 99 cannot be reached on eight blocks, so the level cannot end while the landings
    // are timed.
    const std::string level = LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":99}])");
    Start(level);
    const double t0 = Now();
    // Drops whatever was recorded while the board was built, so that the list holds just the
    // boosters.
    created.clear();
    Step(490);
    EXPECT_TRUE(created.empty()) << "nothing lands in the first half second";
    EXPECT_FALSE(match->isStarted());

    while (!match->isStarted() && Now() - t0 < 5) Frame();
    // The loop above also gives up after five seconds, so the start itself must be checked before
    // the landings are read.
    ASSERT_TRUE(match->isStarted());
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[0].first, ItemType::VerticalRocket);
    EXPECT_EQ(created[1].first, ItemType::Bomb);
    EXPECT_TRUE(IsDiscoBallType(created[2].first));
    // The tolerance covers the length of a frame. If the first piece lands at 0.5 s, the others
    // follow at 0.7 and 0.9 s, and the level starts no earlier than about 1.59 s.
    EXPECT_NEAR(created[1].second - created[0].second, 0.2, 0.02);
    EXPECT_NEAR(created[2].second - created[1].second, 0.2, 0.02);
    EXPECT_GE(Now() - created[2].second, 0.69) << "the level starts once the last one has scaled in";

    EXPECT_EQ(Reached(ItemType::BlueBlock), 0) << "the replaced blocks count for no goal";
    EXPECT_EQ(match->Score(), 0);
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount + GameMatch::lastMatchResult.bombCreatedCount +
                  GameMatch::lastMatchResult.discoBallCreatedCount,
              0)
        << "pieces placed before the start are not the player's";
    // Finding all three specials still on the board shows that none of them went off on landing.
    int specials = 0;
    for (const auto& r : grid->gridItems)
        if (r && !r->isBlock()) ++specials;
    EXPECT_EQ(specials, 3);
    ExpectConsistent();

    // The same list placed while the level runs (extra moves bought) is counted.
    match->LoadBoosters();
    Step(2500);
    // A count of 1, not 2, shows that the first batch stayed uncounted after the second one was
    // added.
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount, 1);
    EXPECT_EQ(GameMatch::lastMatchResult.bombCreatedCount, 1);
    EXPECT_EQ(GameMatch::lastMatchResult.discoBallCreatedCount, 1);
}

TEST_F(GameMatchTest, BoostersBeyondTheBlocksAreDroppedAndNoneStartsAtOnce) {
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb, ItemType::Bomb, ItemType::Bomb};
    // Two blocks can take two of the three bombs. The third has no block to replace, and the level
    // must still start.
    Start(LevelText(2, 1, {2, 3}, R"("goals":[{"type":6,"count":99}])"));
    Step(3000);
    ASSERT_TRUE(match->isStarted());
    EXPECT_EQ(grid->GetItemsOfType(ItemType::Bomb).size(), 2u);

    world->FindObjectOfType<GameMatch>()->gameObject().Destroy();
    Frame();
    // The list is static and would otherwise be placed again in the next match.
    GameMatch::boosters.reset();
    Start();
    EXPECT_TRUE(match->isStarted()) << "without boosters the level starts in its first frame";
}

TEST_F(GameMatchTest, BoosterPlacementFinishesWhenABlockGoesOrAPieceCannotBeMade) {
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb, ItemType::VerticalRocket, ItemType::Bomb};
    // Without its prefab the factory cannot make the rocket, so one of the three placements never
    // yields a piece.
    grid->itemFactory->itemPrefabs.erase(ItemType::VerticalRocket);  // this piece cannot be made
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}])"));
    // Once the blocks are picked (locked), one that has not been replaced yet leaves the board.
    while (std::none_of(grid->gridItems.begin(), grid->gridItems.end(), [](const engine::Ref<Item>& r) { return r && r->isLocked(); }))
        Frame();
    Frame();
    Item* last = nullptr;
    // There is no break, so this ends with the last matching block in grid order. Locked and still
    // collectable means it was picked but its booster has not arrived yet.
    for (const auto& r : grid->gridItems)
        if (r && r->isBlock() && r->isLocked() && r->isCollectable) last = r.get();
    ASSERT_NE(last, nullptr);
    last->Suspend();
    Step(3000);
    EXPECT_TRUE(match->isStarted()) << "the placement does not wait for pieces that never land";
    EXPECT_EQ(grid->GetItemsOfType(ItemType::VerticalRocket).size(), 0u);
    // At least one, because it is not known which booster the removed block was picked for. If it
    // was a bomb, one bomb is left; if it was the rocket, both land.
    EXPECT_GE(grid->GetItemsOfType(ItemType::Bomb).size(), 1u);
}

// ---------------------------------------------------------------- moves

TEST_F(GameMatchTest, TheFifthLastMoveWarnsOnce) {
    Start();
    Step(100);  // past the sound facade's start-up silence
    // Set one above the warning, so the next move goes from 6 to 5 and the one after it to 4,
    // where the sound must not repeat.
    match->Moves(6);
    match->DecreaseMoves();
    Step(200);
    EXPECT_EQ(match->Moves(), 5);
    EXPECT_EQ(Played("sound_move_equal_5"), 1);
    match->DecreaseMoves();
    Step(200);
    EXPECT_EQ(Played("sound_move_equal_5"), 1);
}

TEST_F(GameMatchTest, TheLastMoveWaitsForTheBoardAndItsBusyPiecesBeforeOfferingMoves) {
    // Registered before Start, so that the grid creates a piece whose busy state the test can
    // switch.
    StandIn<BusyPiece>(ItemType::Honey);
    Start();
    auto* busy = dynamic_cast<BusyPiece*>(grid->CreateItem(ItemType::Honey, 3, 1, true));
    ASSERT_NE(busy, nullptr);
    Item* locked = At(2, 0);
    // Two separate things now hold back the offer, a locked piece and a busy one. They are
    // released one after the other to show that each is waited for.
    locked->Lock(nullptr);

    match->Moves(1);
    match->DecreaseMoves();
    EXPECT_EQ(match->Moves(), 0);
    EXPECT_TRUE(lockScreen->activeSelf()) << "the screen locks at once";
    Step(1000);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0) << "the board is still locked";
    locked->Unlock(nullptr);
    // Three seconds stay well under the ten-second limit on busy pieces, so it is the piece that
    // holds the offer here and not an early limit.
    Step(3000);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0) << "a piece still has work to finish";
    busy->busy = false;
    Step(250);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 1);
    EXPECT_FALSE(lockScreen->activeSelf());
    EXPECT_EQ(Played("level_failed"), 1);
    EXPECT_FALSE(MusicIsPlaying());
}

TEST_F(GameMatchTest, BusyPiecesHoldTheOfferForTenSecondsAtMost) {
    StandIn<BusyPiece>(ItemType::Honey);
    Start();
    ASSERT_NE(grid->CreateItem(ItemType::Honey, 3, 1, true), nullptr);
    match->Moves(1);
    match->DecreaseMoves();
    // The piece stays busy to the end. At 9.9 s nothing is offered, at 10.5 s the wait has given
    // up.
    Step(9900);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0);
    Step(600);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 1);
}

TEST_F(GameMatchTest, TheMoveThatReachesTheGoalsOffersNoMoves) {
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2}])"));
    match->Moves(1);
    TapCell(0, 0);  // the blue pair: the goal is reached with the last move
    EXPECT_EQ(match->Moves(), 0);
    // Long enough for the wait after a last move to run out, so an offer wrongly started by that
    // move would show up here.
    Step(5000);
    EXPECT_TRUE(match->isEnded());
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0);
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchVictoryWindow), 1);
}

TEST_F(GameMatchTest, ALevelLostDuringTheLastMovesWaitOffersNoMoves) {
    Start();
    Item* locked = At(2, 0);
    locked->Lock(nullptr);
    match->Moves(1);
    match->DecreaseMoves();
    // The wait for the board is now running. It has to look at the match again when it finishes,
    // because the level may have ended in the meantime.
    Step(300);
    match->QuitMatch();  // the player quit while the board was busy
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchTryAgainWindow), 1);
    locked->Unlock(nullptr);
    Step(1000);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0) << "no moves are sold for a finished level";
    // The offer of moves plays the same sound, so a second count would reveal that the wait
    // carried on after the quit.
    EXPECT_EQ(Played("level_failed"), 1) << "only the quit played it";
    // The lock was set by the last move, so it must be lifted on this path too, or the try-again
    // dialog would sit behind a locked screen.
    EXPECT_FALSE(lockScreen->activeSelf());
}

TEST_F(GameMatchTest, AControllerGoneDuringTheLastMovesWaitDoesNothingMore) {
    Start();
    Item* locked = At(2, 0);
    locked->Lock(nullptr);
    match->Moves(1);
    match->DecreaseMoves();
    Step(300);
    match->gameObject().Destroy();
    Frame();
    // Unlocking fulfils the condition the wait was held by. Nothing may happen, as the match that
    // started the wait is gone.
    locked->Unlock(nullptr);
    Step(1000);
    EXPECT_EQ(Opened(MatchDialogTemplates::kOutOfMovesWindow), 0);
    EXPECT_EQ(Played("level_failed"), 0);
    EXPECT_EQ(GameMatch::Instance(), nullptr);
    EXPECT_FALSE(BoardHooks::IsMatchStarted && BoardHooks::IsMatchStarted()) << "the board reads no match";
}

// ---------------------------------------------------------------- score and counters

TEST_F(GameMatchTest, RemovedPiecesScoreByKind) {
    StandIn(ItemType::Pickable_Box);
    Start();
    struct Case {
        ItemType type;
        bool collectable;
        int score;
    };
    // Points depend on the kind of piece and on it being collectable: a blue block gives 10, or 0
    // once that flag is off. A disco ball of one colour gives nothing when it is removed.
    const std::vector<Case> cases = {
        {ItemType::BlueBlock, true, 10},       {ItemType::VerticalRocket, true, 250}, {ItemType::Pickable_Box, true, 500},
        {ItemType::DoubleBomb, true, 1000},    {ItemType::DoubleDiscoBall, true, 10000},
        {ItemType::DiscoBall_Red, true, 0},    {ItemType::BlueBlock, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemTypeName(c.type) + (c.collectable ? "" : " (not collectable)"));
        Item* piece = grid->CreateItem(c.type, 3, 1, true);
        ASSERT_NE(piece, nullptr);
        piece->isCollectable = c.collectable;
        // The score adds up over the cases, so just the difference made by this piece is compared.
        const int before = match->Score();
        piece->Suspend();
        EXPECT_EQ(match->Score() - before, c.score);
        Frame();
    }
}

TEST_F(GameMatchTest, CombosScoreWhenMadeAndSpecialsCountOnlyWhileTheLevelRuns) {
    // The booster delays the start, which opens a span in which pieces appear but the level is not
    // running yet.
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    Start();
    ASSERT_FALSE(match->isStarted());
    grid->onItemCreated.Raise(ItemType::BombDiscoBall_Red);
    EXPECT_EQ(match->Score(), 3000) << "a combo scores even before the start";
    grid->onItemCreated.Raise(ItemType::HorizontalRocket);
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount, 0);

    Step(3000);
    ASSERT_TRUE(match->isStarted());
    // Both rocket directions share one counter, hence 2. The rocket and disco ball combo raises
    // none of the counters but adds another 3000, taking the score from 3000 to 6000, so the plain
    // specials score nothing when made.
    for (ItemType t : {ItemType::HorizontalRocket, ItemType::VerticalRocket, ItemType::Bomb, ItemType::DiscoBall_Green,
                       ItemType::RocketDiscoBall_Blue})
        grid->onItemCreated.Raise(t);
    EXPECT_EQ(GameMatch::lastMatchResult.missleCreatedCount, 2);
    EXPECT_EQ(GameMatch::lastMatchResult.bombCreatedCount, 1);
    EXPECT_EQ(GameMatch::lastMatchResult.discoBallCreatedCount, 1);
    EXPECT_EQ(match->Score(), 6000);

    match->QuitMatch();
    grid->onItemCreated.Raise(ItemType::Bomb);
    EXPECT_EQ(GameMatch::lastMatchResult.bombCreatedCount, 1) << "nothing counts once the level has ended";
}

// ---------------------------------------------------------------- tools

TEST_F(GameMatchTest, ABoosterWithoutStockOffersToBuyAndLeavesThePickerActive) {
    Start();
    wallet->SetResourceValue(ResourceType::Hammer, 0);
    GameMatchTool* picker = tool();
    match->ActiveTool(ToolType::Hammer);
    Frame();
    EXPECT_EQ(Opened("BuyHelpWindow"), 1);
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    EXPECT_EQ(tool(), picker);
    EXPECT_TRUE(topBar->Show());
}

TEST_F(GameMatchTest, ABoosterReplacesThePickerHidesTheBarsAndDimsTheBackground) {
    Start();
    match->activeBGColor = engine::Color{1, 1, 1, 1};
    match->deactiveBGColor = engine::Color{0.5f, 0.5f, 0.5f, 1};
    // The reference turns false once the tool is destroyed, whereas a raw pointer could not be
    // tested for that.
    engine::Ref<GameMatchTool> picker(tool());
    match->ActiveTool(ToolType::Hammer);
    Frame();
    EXPECT_FALSE(picker) << "the picker is gone";
    EXPECT_EQ(toolType(), ToolType::Hammer);
    EXPECT_FALSE(topBar->Show());
    EXPECT_FALSE(bottomBar->Show());
    Step(500);
    // The colour runs from 1 to 0.5. It is still above 0.55 after half a second and has arrived by
    // 1.05 s.
    EXPECT_GT(backdrop->color.r, 0.55f) << "the tint takes its time";
    Step(550);
    EXPECT_FLOAT_EQ(backdrop->color.r, 0.5f);

    GameMatchTool* hammer = tool();
    match->ActiveTool(ToolType::Hammer);
    EXPECT_EQ(tool(), hammer) << "the same tool again changes nothing";

    match->QuitMatch();
    match->ActiveTool(ToolType::BlockPicker);
    EXPECT_EQ(toolType(), ToolType::Hammer) << "no tool switch once the level has ended";
}

TEST_F(GameMatchTest, WalletChangesOfToolsReachTheirButtonsAndAMissingToolIsSkipped) {
    Start();
    wallet->SetResourceValue(ResourceType::Anvil, 7);
    EXPECT_EQ(buttons.anvil->Count(), 7);

    // Reading a missing key of a standard map with operator[] inserts an empty entry, so the
    // unchanged size shows that the handler looks the tool up without adding it.
    match->Tools.erase(ToolType::Dice);
    const size_t tools = match->Tools.size();
    wallet->SetResourceValue(ResourceType::Dice, 4);
    EXPECT_EQ(match->Tools.size(), tools) << "a change for a tool the scene lacks adds no entry";
}

// ---------------------------------------------------------------- back key

TEST_F(GameMatchTest, TheBackKeyAsksToQuitOrClosesTheTopDialog) {
    Start();
    engine::Input::QueueBack();
    Frame();
    EXPECT_EQ(Opened(MatchDialogTemplates::kQuitMatchQuestionWindow), 1);
    // Gives the question time to open, so the second press meets an open dialog.
    Step(300);
    engine::Input::QueueBack();
    Frame();
    Step(500);
    EXPECT_FALSE(windows->isAnyWindowShown()) << "the second press closed the question";
    EXPECT_EQ(Opened(MatchDialogTemplates::kQuitMatchQuestionWindow), 1);
}

TEST_F(GameMatchTest, TheBackKeyDoesNothingDuringATutorialOrAfterTheEnd) {
    ScriptedTutorial tutorial;
    tutorial.steps = 3;  // the picker's activation at the load takes one step
    tutorial.Install();
    Start();
    engine::Input::QueueBack();
    Frame();
    EXPECT_TRUE(opened.empty());

    // Reaching the last step finishes the tutorial, so from here on the ended level alone can
    // silence the back key.
    tutorial.current = tutorial.steps;
    match->QuitMatch();
    Step(500);
    opened.clear();
    // The quit opened a dialog of its own. Left open, it would take the back key and the ended
    // match would not be tested.
    windows->CloseAllWindows();
    Step(500);
    engine::Input::QueueBack();
    Frame();
    EXPECT_TRUE(opened.empty());
}

// ---------------------------------------------------------------- the end

TEST_F(GameMatchTest, ReachingTheGoalsEndsTheLevelOnceAndOpensTheResult) {
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2}])"));
    match->Moves(1);  // won with the last move: no moves turn into rockets
    TapCell(0, 0);
    EXPECT_TRUE(match->isEnded());
    EXPECT_TRUE(lockScreen->activeSelf());
    // Arrives after the goals are met. The single victory dialog and the single sound below show
    // that it does not end the level again.
    grid->onGoalItemCollected.Raise(ItemType::BlueBlock);  // a late goal event
    Step(1000);
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchVictoryWindow), 0) << "the winning move lands first";
    Step(3500);
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchVictoryWindow), 1);
    EXPECT_FALSE(lockScreen->activeSelf());
    // Two blue blocks at 10 points each.
    EXPECT_EQ(GameMatch::lastMatchResult.point, 20);
    EXPECT_EQ(Played("level_complete"), 1);

    // The board keeps checking for moves behind the result: no second end opens.
    grid->onNoPossibleMove.Raise();
    Step(500);
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchTryAgainWindow), 0);
    EXPECT_EQ(Played("level_failed"), 0);
}

TEST_F(GameMatchTest, NoPossibleMoveLosesTheLevelOnce) {
    // Starts at -1, which no counter would report, so a hook that was never called differs from
    // one called with 0.
    int missles = -1;
    MatchHooks::MissleCreated = [&](int n) { missles = n; };
    Start();
    Step(100);  // past the sound facade's start-up silence
    grid->onItemCreated.Raise(ItemType::VerticalRocket);
    grid->onNoPossibleMove.Raise();
    EXPECT_TRUE(match->isEnded());
    EXPECT_EQ(missles, 1) << "the counters go to the challenges";
    // Two more ways to lose follow, the same event again and a quit. Both must find the level
    // already ended.
    grid->onNoPossibleMove.Raise();
    match->QuitMatch();
    Step(500);
    EXPECT_EQ(Opened(MatchDialogTemplates::kMatchTryAgainWindow), 1);
    EXPECT_EQ(Played("level_failed"), 1);
    // The hook refers to a local variable of this test, so it is removed before that variable goes
    // away.
    MatchHooks::MissleCreated = nullptr;
}

TEST_F(GameMatchTest, AQuitDuringTheBoosterLandingStartsNoTutorialAndNoMusic) {
    int tutorialLoads = 0;
    MatchTutorialHooks::LoadInfo = [&](const engine::codec::Json&) { ++tutorialLoads; };
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}],"tutorial":{"steps":[]})"));
    engine::Input::QueueBack();
    Frame();
    ASSERT_EQ(Opened(MatchDialogTemplates::kQuitMatchQuestionWindow), 1);
    Step(300);
    match->QuitMatch();
    Step(3000);
    // The landing runs on after the quit and still marks the match as started. Anything that
    // follows the start must therefore check for the end separately, as the tutorial and the music
    // do.
    EXPECT_TRUE(match->isStarted());
    EXPECT_EQ(tutorialLoads, 0);
    EXPECT_FALSE(MusicIsPlaying());

    // Without the quit the same level starts its tutorial and its music.
    match->gameObject().Destroy();
    Frame();
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}],"tutorial":{"steps":[]})"));
    Step(3000);
    // Shows that this level text does load a tutorial, so the 0 above came from the quit and not
    // from the text.
    EXPECT_EQ(tutorialLoads, 1);
    EXPECT_TRUE(MusicIsPlaying());
}

TEST_F(GameMatchTest, TheBoardReadsWhetherTheMatchHasStarted) {
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    Start();
    // Stops the test before an unset hook is called.
    ASSERT_TRUE(BoardHooks::IsMatchStarted);
    EXPECT_FALSE(BoardHooks::IsMatchStarted());
    Step(3000);
    EXPECT_TRUE(BoardHooks::IsMatchStarted());
}

}  // namespace
}  // namespace Quorvel::testing
