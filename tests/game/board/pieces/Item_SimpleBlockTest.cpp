#include "game/board/pieces/Item_SimpleBlock.h"

#include "../BoardTestSupport.h"
#include "engine/render/SpriteAtlas.h"

namespace Quorvel::testing {
namespace {

class SimpleBlockTest : public BoardTest {};

struct GroupCase {
    int n;
    std::vector<int> script;  // draws after the tap (rocket direction)
    bool move;
    int made;  // type at (0,0) after the merge, 0 for a blast, -1 for nothing
};

TEST_F(SimpleBlockTest, GroupSizeDecidesBetweenShakeBlastAndEachSpecial) {
    const std::vector<GroupCase> cases = {
        {1, {}, false, -1}, {2, {}, true, 0},    {4, {}, true, 0},    {5, {500}, true, 9}, {5, {501}, true, 8},
        {6, {999}, true, 8}, {6, {0}, true, 9}, {7, {}, true, 10},   {8, {}, true, 10},   {9, {}, true, 11},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE("group of " + std::to_string(c.n));
        grid->LoadLevel(1, *engine::codec::ParseJson(RowLevel(c.n, "\"goals\":[{\"type\":2,\"count\":50}]")));
        ASSERT_TRUE(Settle());
        events.clear();
        sounds.clear();
        BoardRandom::Script(c.script);
        const double tapAt = Now();
        EXPECT_EQ(Tap(0, 0), c.move);
        if (c.made < 0) {
            EXPECT_EQ(Reached(ItemType::BlueBlock), 0);
            EXPECT_EQ(sounds, std::vector<std::string>{"cant_move"});
            EXPECT_EQ(At(0, 0)->itemType, ItemType::BlueBlock);
            continue;
        }
        // Every member counts at tap time, whether it blasts or merges.
        EXPECT_EQ(Reached(ItemType::BlueBlock), c.n);
        if (c.made == 0) {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].rfind("item_cube_", 0), 0u);
            const int k = std::stoi(sounds[0].substr(10));
            EXPECT_TRUE(k >= 1 && k <= 5);
            continue;
        }
        // The merged piece appears at the tapped cell 0.45 s after the tap, not before.
        while (Now() - tapAt < 0.45 - kFrame) {
            ASSERT_EQ(Count("created:" + std::to_string(c.made)), 0) << "at " << Now() - tapAt;
            ASSERT_FALSE(grid->IsBoardUnlocked()) << "the board stays locked during the merge";
            Frame();
        }
        Step(2 * kFrame * 1000);
        EXPECT_EQ(Count("created:" + std::to_string(c.made)), 1);
        EXPECT_EQ(TypeAt(0, 0), c.made);
        EXPECT_EQ(sounds.back(), "item_special_create");
        ASSERT_TRUE(Settle());
        ExpectConsistent();
    }
}

TEST_F(SimpleBlockTest, GroupsLargerThanTheDiscoRangeBlast) {
    grid->gameConfig.discoBallCreationChainMaxCount = 10;
    Load(RowLevel(11));
    ASSERT_TRUE(Settle());
    events.clear();
    EXPECT_TRUE(Tap(0, 0));
    EXPECT_EQ(Count("removed:2"), 11);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("created:11"), 0);
}

TEST_F(SimpleBlockTest, BlastCollectsAndExplodesInDepthFirstOrderUpDownLeftRight) {
    // R B R / B B R / R B R (top row first): four blues around (1,1).
    Load(LevelText(3, 3, {3, 2, 3, 2, 2, 2, 3, 3, 3}));
    ASSERT_TRUE(Settle());
    auto collected = [this] {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind("collected:", 0) == 0) out.push_back(e.substr(10, e.find('/') - 10));
        return out;
    };
    events.clear();
    ASSERT_TRUE(Tap(1, 1));
    EXPECT_EQ(collected(), (std::vector<std::string>{"2@1,1", "2@1,2", "2@1,0", "2@0,1"}));
    // Each member is collected and then exploded (removed) before the next one is collected.
    std::vector<std::string> interleaved;
    for (const auto& e : events)
        if (e.rfind("collected:", 0) == 0 || e == "removed:2") interleaved.push_back(e.substr(0, 4));
    EXPECT_EQ(interleaved, (std::vector<std::string>{"coll", "remo", "coll", "remo", "coll", "remo", "coll", "remo"}));
}

TEST_F(SimpleBlockTest, BlastOrderFromAnEdgeMemberFollowsTheSameRule) {
    Load(LevelText(3, 3, {3, 2, 3, 2, 2, 2, 3, 3, 3}));
    ASSERT_TRUE(Settle());
    events.clear();
    ASSERT_TRUE(Tap(0, 1));
    std::vector<std::string> order;
    for (const auto& e : events)
        if (e.rfind("collected:", 0) == 0) order.push_back(e.substr(10, e.find('/') - 10));
    EXPECT_EQ(order, (std::vector<std::string>{"2@0,1", "2@1,1", "2@1,2", "2@1,0"}));
}

// A board drawn row by row, top row first: B blue, R red, G green, # a hole, X a static box,
// d a blue disco ball, b a blue balloon (blue-coloured pieces that are not blue blocks).
int PictureCell(char c) {
    switch (c) {
        case 'B': return 2;
        case 'R': return 3;
        case 'G': return 4;
        case '#': return 1;
        case 'X': return ToInt(ItemType::IronBox);  // the harness's static box
        case 'd': return ToInt(ItemType::DiscoBall_Blue);
        case 'b': return ToInt(ItemType::Pickable_BlueBalloon);
    }
    ADD_FAILURE() << "unknown cell '" << c << "'";
    return 0;
}

char PictureAt(const std::vector<std::string>& rows, int x, int y) {
    return rows[rows.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)];
}

std::string Picture(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<int> cells;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) cells.push_back(PictureCell(PictureAt(rows, x, y)));
    return LevelText(w, h, cells);
}

struct GroupWalkCase {
    const char* name;
    std::vector<std::string> rows;
    std::pair<int, int> start;
    std::vector<std::pair<int, int>> group;  // in joining order
};

// The tap's group is every blue block reached up, down, left and right, never diagonally, never
// through a hole, a blocker or a piece of another type in blue; in depth-first order up, down,
// left, right from each member. The cases follow one another on boards of different shapes, so a
// search that kept the last board's layout walks wrong; the edge case puts blues where stepping
// off the top or bottom of a column would land in the next one.
TEST_F(SimpleBlockTest, TheGroupIsEveryTouchingBlueInDepthFirstOrder) {
    const std::vector<std::string> maze = {
        "BBBBBBBBBR",  //
        "BRR#RBRRBR",  //
        "BRBBBBRXBB",  //
        "BBBRRBRRRB",  //
        "R#BRBdBBGB",  //
        "BBBRBRRBRB",  //
        "BRGBBBRBBB",  //
        "BBBRRBbBRR",
    };
    const std::vector<GroupWalkCase> cases = {
        {"round the maze from its corner",
         maze,
         {0, 0},
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 6}, {5, 7}, {4, 7},
          {3, 7}, {2, 7}, {1, 7}, {0, 7}, {0, 6}, {0, 5}, {0, 4}, {1, 4}, {6, 7}, {7, 7}, {8, 7}, {8, 6}, {8, 5}, {9, 5},
          {9, 4}, {9, 3}, {9, 2}, {9, 1}, {8, 1}, {7, 1}, {7, 2}, {7, 3}, {6, 3}, {7, 0}, {5, 4}, {1, 0}, {2, 0}}},
        {"the same group from inside",
         maze,
         {7, 2},
         {{7, 2}, {7, 3}, {6, 3}, {7, 1}, {7, 0}, {8, 1}, {9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {8, 5}, {8, 6}, {8, 7},
          {7, 7}, {6, 7}, {5, 7}, {5, 6}, {5, 5}, {5, 4}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {1, 2}, {0, 2},
          {0, 1}, {0, 0}, {1, 0}, {2, 0}, {1, 4}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}}},
        {"a small group beside it, touching it only at corners and across the balloon",
         maze,
         {4, 3},
         {{4, 3}, {4, 2}, {4, 1}, {3, 1}, {5, 1}, {5, 0}}},
        {"along the edges of the largest board",
         {
             "BBBBBBBBBBBBBBBBBBBB",  //
             "GRGRGRGRGRGRGRGRGRGB",  //
             "RGRGRGRGRGRGRGRGRGRB",  //
             "GRGRGRGRGRGRGRGRGRGB",  //
             "RGRGRGRGRGRGRGRGRGRB",  //
             "GRGRGRGRGRGRGRGRGRGB",  //
             "RGRGRGRGRGRGRGRGRGRB",  //
             "GRGRGRGRGRGRGRGRGRGB",  //
             "RGRGRGRGRGRGRGRGRGRB",  //
             "GRGRGRGRGRGRGRGRGRGB",  //
             "RGRGRGRGRGRGRGRGRGRB",  //
             "GRGRGRGRGRGBGRGRGRGB",  //
             "RBRBRBRGRGRGBBBBBBBB",
         },
         {19, 12},
         {{19, 12}, {19, 11}, {19, 10}, {19, 9}, {19, 8}, {19, 7}, {19, 6}, {19, 5}, {19, 4}, {19, 3},
          {19, 2},  {19, 1},  {19, 0},  {18, 0}, {17, 0}, {16, 0}, {15, 0}, {14, 0}, {13, 0}, {12, 0},
          {18, 12}, {17, 12}, {16, 12}, {15, 12}, {14, 12}, {13, 12}, {12, 12}, {11, 12}, {10, 12}, {9, 12},
          {8, 12},  {7, 12},  {6, 12},  {5, 12}, {4, 12}, {3, 12}, {2, 12}, {1, 12}, {0, 12}}},
        {"four wide", {"BBRB", "RBBB", "BBRB"}, {0, 0}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 0}}},
        {"the same picture turned, four high",
         {"BBB", "RBR", "BBB", "BRB"},
         {0, 0},
         {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {2, 3}, {2, 1}, {2, 0}}},
    };
    for (const GroupWalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Picture(c.rows));
        ASSERT_TRUE(Settle());
        for (int x = 0; x < static_cast<int>(c.rows[0].size()); ++x)
            for (int y = 0; y < static_cast<int>(c.rows.size()); ++y) {
                const char drawn = PictureAt(c.rows, x, y);
                ASSERT_EQ(TypeAt(x, y), drawn == '#' ? -2 : PictureCell(drawn)) << "the board stands as drawn at " << x << "," << y;
            }
        auto* start = dynamic_cast<Item_SimpleBlock*>(At(c.start.first, c.start.second));
        ASSERT_NE(start, nullptr);
        // Twice: the second search must not be hidden by the first one's marks.
        for (int round = 0; round < 2; ++round) {
            std::vector<std::pair<int, int>> got;
            for (const Item* m : start->GetSameColorAround()) got.push_back({m->x, m->y});
            EXPECT_EQ(got, c.group) << "search " << round;
        }
    }
}

TEST_F(SimpleBlockTest, AGroupWithALockedMemberDoesNothing) {
    Load(RowLevel(2));
    ASSERT_TRUE(Settle());
    At(1, 0)->Lock(nullptr);
    events.clear();
    sounds.clear();
    EXPECT_FALSE(Tap(0, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Row(0), (std::vector<int>{2, 2, 3}));
    At(1, 0)->Unlock(nullptr);
    At(0, 0)->Lock(nullptr);
    EXPECT_FALSE(Tap(0, 0)) << "a locked tapped block";
}

TEST_F(SimpleBlockTest, ALoneBlockWobblesAndLeavesTheBoardAlone) {
    Load(RowLevel(1));
    ASSERT_TRUE(Settle());
    Item* block = At(0, 0);
    events.clear();
    EXPECT_FALSE(Tap(0, 0));
    EXPECT_TRUE(block->isShaking);
    Step(150);
    EXPECT_LT(block->content()->localScale().x, 0.95f) << "squashed";
    Step(400);
    EXPECT_FALSE(block->isShaking);
    ASSERT_TRUE(Settle());
    EXPECT_FLOAT_EQ(block->content()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(block->content()->localRotation(), 0.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(At(0, 0), block);
}

TEST_F(SimpleBlockTest, MergeHoldsTheGroupCellsSoNothingFallsIn) {
    // Column of 5 blues under 2 reds: the reds must wait for the rocket.
    Load(LevelText(1, 7, {2, 2, 2, 2, 2, 3, 3}, "\"goals\":[{\"type\":2,\"count\":9}]"));
    ASSERT_TRUE(Settle());
    Item* red = At(0, 5);
    BoardRandom::Script({0});
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(Reached(ItemType::BlueBlock), 5);
    for (int f = 0; f < 40; ++f) {
        Frame();
        EXPECT_EQ(At(0, 5), red) << "frame " << f;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TypeAt(0, 0), 9);
    EXPECT_EQ(TypeAt(0, 1), 3) << "the reds fell onto the rocket";
    ExpectConsistent();
}

TEST_F(SimpleBlockTest, AMergeLeavesNoAnimationObjectsBehind) {
    Load(RowLevel(5));
    ASSERT_TRUE(Settle());
    Item* tapped = At(0, 0);
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    Frame();
    EXPECT_EQ(tapped->gameObject().FindChild("MergeAnimation"), nullptr);
    EXPECT_TRUE(tapped->isSuspended);
    EXPECT_TRUE(grid->itemFactory->IsCached(tapped));
}

TEST_F(SimpleBlockTest, SoundsAreAskedForEveryTimeAndPlayedOncePerInterval) {
    engine::NullAudioBackend& backend = InstallSound();
    Load(LevelText(3, 1, {2, 3, 4}));
    ASSERT_TRUE(Settle());
    Step(200);
    sounds.clear();
    EXPECT_FALSE(Tap(0, 0));
    EXPECT_FALSE(Tap(1, 0));
    EXPECT_EQ(sounds, (std::vector<std::string>{"cant_move", "cant_move"}));
    int played = 0;
    for (const auto& p : backend.plays())
        if (p.clip == "cant_move") ++played;
    EXPECT_EQ(played, 1) << "the second is within 0.05 s of the first";
}

TEST_F(SimpleBlockTest, HintsShowWhatTheGroupWouldMakeAndFallingBlocksShowTheirIcon) {
    Load(LevelText(3, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2}));
    ASSERT_TRUE(Settle());
    auto icon = [this](int x, int y) { return dynamic_cast<Item_SimpleBlock*>(At(x, y))->iconRenderer->sprite; };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(icon(x, y), engine::SpriteAtlas::Get("block_hint_disco"));

    Load(LevelText(1, 6, {2, 2, 2, 2, 2, 3}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(icon(0, 0), engine::SpriteAtlas::Get("block_hint_rocket"));
    EXPECT_EQ(icon(0, 5), engine::SpriteAtlas::Get("block_red"));

    // Blues over a red that goes: the pass shows their rocket hint, then they fall, and while
    // they fall they show their plain icon.
    Load(LevelText(1, 6, {3, 2, 2, 2, 2, 2}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(icon(0, 1), engine::SpriteAtlas::Get("block_hint_rocket"));
    At(0, 0)->Suspend();
    Frame();
    Item* falling = At(0, 0);
    ASSERT_NE(falling, nullptr);
    EXPECT_TRUE(falling->IsMoving());
    EXPECT_EQ(dynamic_cast<Item_SimpleBlock*>(falling)->iconRenderer->sprite, engine::SpriteAtlas::Get("block_blue"));
}

}  // namespace
}  // namespace Quorvel::testing
