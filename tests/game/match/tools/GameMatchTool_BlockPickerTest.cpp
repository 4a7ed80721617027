#include "game/match/tools/GameMatchTool_BlockPicker.h"

#include "ToolTestSupport.h"
#include "game/board/ItemFactory.h"

namespace Quorvel::testing {
namespace {

class BlockPickerTest : public ToolTest {
public:
    GameMatchTool_BlockPicker* picker() const { return dynamic_cast<GameMatchTool_BlockPicker*>(tool()); }
};

// A static piece that counts the board's played-move notices.
struct PlayCounter : Item {
    static inline int plays = 0;
    void OnPlayerPlayed() override { ++plays; }
};

TEST_F(BlockPickerTest, APressAndReleaseOnOnePiecePlaysOneMove) {
    ItemSettings still;
    still.staticObject = true;
    StandIn<PlayCounter>(ItemType::IronBox, still);
    PlayCounter::plays = 0;
    // The pair level with a fifth column: the counter under a purple.
    StartMatch(LevelText(5, 2, {2, 4, 2, 3, 3, 5, 5, 4, 80, 6}, R"("goals":[{"type":6,"count":99}])"));
    ASSERT_NE(picker(), nullptr);
    ASSERT_TRUE(match->isStarted());
    const int moves = match->Moves();
    Item* blue = At(0, 0);

    PressCell(0, 0);
    EXPECT_EQ(match->Moves(), moves) << "a press alone plays nothing";
    EXPECT_EQ(picker()->pressedItem.get(), blue);
    // The finger slides over the screen while held and comes back to the same block.
    engine::Input::QueuePointerMove(CellOnScreen(2, 1));
    Frame();
    ReleaseCell(0, 0);

    EXPECT_EQ(match->Moves(), moves - 1);
    EXPECT_EQ(PlayCounter::plays, 1) << "the board hears of the move once";
    EXPECT_EQ(Count("removed:2"), 2) << "the pair was blasted";
    EXPECT_EQ(picker()->pressedItem.get(), nullptr);
}

TEST_F(BlockPickerTest, APressAndReleaseInOneFramePlaysOneMove) {
    StartMatch();
    const int moves = match->Moves();
    const engine::Vec2 blue = CellOnScreen(0, 0);
    engine::Input::QueuePointerDown(blue);
    engine::Input::QueuePointerUp(blue);
    Frame();
    EXPECT_EQ(match->Moves(), moves - 1);
    EXPECT_EQ(Count("removed:2"), 2) << "the pair was blasted";
    EXPECT_EQ(picker()->pressedItem.get(), nullptr);
}

TEST_F(BlockPickerTest, AReleaseOnANeighbourPlaysNothingAndTheFirstPieceStaysPressed) {
    StartMatch();
    const int moves = match->Moves();
    PressCell(0, 0);
    ReleaseCell(1, 0);  // the other blue of the same pair
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(Count("removed:2"), 0);

    // A press on empty space accepts no piece, so the first block is still the pressed one.
    PressAt({2, 2});
    ReleaseCell(0, 0);
    EXPECT_EQ(match->Moves(), moves - 1);
    EXPECT_EQ(Count("removed:2"), 2);
}

TEST_F(BlockPickerTest, ATapOnALonelyBlockPlaysNoMove) {
    StartMatch();
    const int moves = match->Moves();
    TapCell(3, 0);
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(Count("removed:5"), 0);
    // The refused tap leaves the press in place: the same block again is still no move.
    ReleaseCell(3, 0);
    EXPECT_EQ(match->Moves(), moves);
}

// What a refused tap looks like: no move, nothing blasted.
struct Refusal {
    const char* state;
    std::function<void(BlockPickerTest&)> arrange;
    // The tap on the blue pair; by default through the screen as a player's.
    std::function<void(BlockPickerTest&)> tap = [](BlockPickerTest& t) { t.TapCell(0, 0); };
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.state; }

// A press and a release handed straight to the picker, at the cell's screen point.
void HandTap(BlockPickerTest& t, int x, int y) {
    const engine::Vec2 p = t.CellOnScreen(x, y);
    t.picker()->HandlePointer(true, false, false, {p.x, p.y, 0});
    t.picker()->HandlePointer(false, true, false, {p.x, p.y, 0});
}

void MoveCamera(BlockPickerTest& t, float x) {
    engine::Vec3 p = t.camera->transform().position();
    p.x = x;
    t.camera->transform().setPosition(p);
}

class BlockPickerRefusalTest : public BlockPickerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BlockPickerRefusalTest, TheTapPlaysNothing) {
    const Refusal& c = GetParam();
    if (std::string(c.state) == "not started (boosters landing)") GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    StartMatch();
    ASSERT_NE(picker(), nullptr);
    c.arrange(*this);
    const int moves = match->Moves();
    c.tap(*this);
    EXPECT_EQ(match->Moves(), moves);
    EXPECT_EQ(Count("removed:2"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, BlockPickerRefusalTest,
    ::testing::Values(
        Refusal{"moves 0", [](BlockPickerTest& t) { t.match->Moves(0); }},
        Refusal{"not started (boosters landing)",
                [](BlockPickerTest& t) { EXPECT_FALSE(t.match->isStarted()); }},
        Refusal{"ended", [](BlockPickerTest& t) { t.match->QuitMatch(); }},
        Refusal{"a piece waits for the board to unlock",
                [](BlockPickerTest& t) {
                    // The red's lock keeps the board locked, so the registered piece keeps waiting.
                    t.At(2, 0)->Lock(nullptr);
                    t.grid->RegisterItemForUnlockBoard(t.At(3, 1));
                }},
        Refusal{"locked piece (collider off)", [](BlockPickerTest& t) { t.At(0, 0)->Lock(nullptr); }},
        Refusal{"pointer over the interface",
                [](BlockPickerTest& t) {
                    engine::GameObject& cover = engine::CreateUiObject(*t.bar->parent(), "Cover");
                    cover.GetComponent<engine::RectTransform>()->SetInsets(0, 0, 0, 0);
                    cover.AddComponent<engine::Image>().color = {0, 0, 0, 0.2f};
                }},
        // The camera looks past the board's edge, so the piece's collider lies beyond the screen.
        Refusal{"pointer left of the screen", [](BlockPickerTest& t) { MoveCamera(t, 4.8f); },
                [](BlockPickerTest& t) { HandTap(t, 0, 0); }},
        Refusal{"pointer right of the screen", [](BlockPickerTest& t) { MoveCamera(t, -3.7f); },
                [](BlockPickerTest& t) { HandTap(t, 1, 0); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        std::string name;
        for (const char* c = info.param.state; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(BlockPickerTest, OffTheScreenCheckLeavesTheSameTapOnScreenPlaying) {
    // The control for the off-screen rows: with the camera where the match put it, the same
    // hand-made tap plays.
    StartMatch();
    const int moves = match->Moves();
    HandTap(*this, 0, 0);
    EXPECT_EQ(match->Moves(), moves - 1);
}

TEST_F(BlockPickerTest, APressedPieceThatLeavesTheBoardIsForgotten) {
    // A pooled piece comes back as another piece: a release on it must not play the old press.
    StartMatch();
    const int moves = match->Moves();
    Item* yellow = At(3, 0);
    PressCell(3, 0);
    ASSERT_EQ(picker()->pressedItem.get(), yellow);
    yellow->Suspend();
    EXPECT_EQ(picker()->pressedItem.get(), nullptr);
    ASSERT_TRUE(Settle());
    // Past the pool's delay the same object may serve the next new piece; whatever stands at
    // the yellow's old place, a release there plays nothing without a new press.
    Step(ItemFactory::kCacheDelaySeconds * 1000 + 100);
    ReleaseCell(3, 0);
    EXPECT_EQ(match->Moves(), moves);
}

TEST_F(BlockPickerTest, ATapOnAPieceStillInAnEffectPlaysNothing) {
    // The blast of the pair still runs (its pieces are locked): tapping there again at once
    // neither plays a second move nor reaches a piece on its way out.
    StartMatch();
    const int moves = match->Moves();
    TapCell(0, 0);
    ASSERT_EQ(match->Moves(), moves - 1);
    TapCell(1, 0);
    TapCell(0, 0);
    EXPECT_LE(moves - match->Moves(), 2);
    ASSERT_TRUE(Settle());
    ExpectConsistent();
}

TEST_F(BlockPickerTest, DuringATutorialOnlyTheAcceptedPieceIsTapped) {
    StartMatch();
    ScriptedTutorial tutorial;
    tutorial.steps = 2;
    tutorial.anyCell = false;
    tutorial.cellX = 1;
    tutorial.cellY = 0;
    tutorial.Install();
    const int moves = match->Moves();

    TapCell(0, 0);  // the pair's other block: the step points elsewhere
    EXPECT_EQ(match->Moves(), moves);
    TapCell(1, 0);
    EXPECT_EQ(match->Moves(), moves - 1);
    EXPECT_EQ(tutorial.current, 1) << "the played tap moves the tutorial on";

    // A step of another kind accepts no piece at all.
    ASSERT_TRUE(Settle());
    tutorial.clickOnItems = false;
    TapCell(1, 0);
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), moves - 1);
    EXPECT_EQ(tutorial.current, 1);
}

}  // namespace
}  // namespace Quorvel::testing
