// The obstacle templates: every obstacle type is made by the piece class that knows its rules,
// with the settings the board relies on, and every sound a template names has a clip.
#include <typeinfo>

#include "ObstaclesTestSupport.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"
#include "game/board/pieces/obstacles/Item_Cage.h"
#include "game/board/pieces/obstacles/Item_Egg.h"
#include "game/board/pieces/obstacles/Item_GemBox.h"
#include "game/board/pieces/obstacles/Item_HoneyJar.h"
#include "game/board/pieces/obstacles/Item_IronBox.h"
#include "game/board/pieces/obstacles/Item_Jelly.h"
#include "game/board/pieces/obstacles/Item_Lamp.h"
#include "game/board/pieces/obstacles/Item_Lock.h"
#include "game/board/pieces/obstacles/Item_MultiStepPickable.h"
#include "game/board/pieces/obstacles/Item_SerialLamp.h"
#include "game/shell/GameSoundClips.h"

namespace Quorvel::testing {
namespace {

// Checks obstacle types in two ways. Some tests build a bare piece through the factory with Make
// and compare its class, settings and sound names with tables of type numbers. The others load a
// tiny level, fetch the piece from its cell and hit it with Explode or a tap, then read the
// recorded events and goal counts. Each table row is traced by its type number, so a failure names
// the type.
class ObstacleCatalogueTest : public ObstaclesTest {
protected:
    // Asks the factory directly, so the piece gets no board cell, and stamps the type on it here.
    // A null result is passed on for the caller to assert, which keeps the type number in the
    // failure message.
    Item* Make(ItemType type) {
        Item* item = grid->itemFactory->CreateItem(type, grid->itemsContainer.get());
        if (item) item->itemType = type;
        return item;
    }
    static bool HasClip(const std::string& key) {
        const auto& keys = GameSoundClips::Keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

TEST_F(ObstacleCatalogueTest, EveryObstacleTypeIsMadeByItsOwnClass) {
    Load(LevelText(1, 1, {0}));
    // Compares the exact dynamic type. A layered crate also casts to Item_SimplePickable, so a
    // dynamic_cast would accept the wrong class here. Capturing by reference is fine because
    // type_info objects live until the program ends.
    auto is = [](const std::type_info& t) { return [&t](const Item& i) { return typeid(i) == t; }; };
    std::vector<std::pair<std::vector<int>, std::function<bool(const Item&)>>> families = {
        {{33}, is(typeid(Item_Bubble))},
        {{34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 53, 86}, is(typeid(Item_SimplePickable))},
        {{48, 59}, is(typeid(Item_MultiStepPickable))},
        {{51}, is(typeid(Item_Egg))},
        {{52}, is(typeid(Item_Lamp))},
        {{62}, is(typeid(Item_SerialLamp))},
        {{54}, is(typeid(Item_Lock))},
        {{55, 61}, is(typeid(Item_GemBox))},
        {{56}, is(typeid(Item_Jelly))},
        {{85}, is(typeid(Item_HoneyJar))},
        {{80}, is(typeid(Item_IronBox))},
    };
    std::vector<int> cages;
    // 100 to 126 without 107 gives 26 types, and 1057 lies outside the range, so 27 in all go to
    // Item_Cage. The gap at 107 is asserted at the end of the test.
    for (int t = 100; t <= 126; ++t)
        if (t != 107) cages.push_back(t);
    cages.push_back(1057);
    families.push_back({cages, is(typeid(Item_Cage))});
    for (const auto& [types, check] : families)
        for (int t : types) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(ObstacleCatalogue::Covers(ToItemType(t)));
            Item* item = Make(ToItemType(t));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(check(*item));
            EXPECT_TRUE(item->collectable);
            EXPECT_FALSE(item->explodePrefab.empty());
        }
    EXPECT_FALSE(ObstacleCatalogue::Covers(ItemType::BlueBlock));
    EXPECT_FALSE(ObstacleCatalogue::Covers(ToItemType(107)));
}

TEST_F(ObstacleCatalogueTest, TheSettingsTheBoardReliesOn) {
    struct Case {
        int type;
        bool fillSpace, staticObject;
        int pickOnlyBy;  // -1: not a picked obstacle
    };
    // Type 33 is the only row that does not fill its space. A pickOnlyBy of 2 or 7 ties the
    // obstacle to that one block type, as for 35 and 40.
    const std::vector<Case> cases = {
        {33, false, true, -1}, {34, true, false, 0},  {35, true, false, 2}, {40, true, false, 7},
        {41, true, true, 0},   {43, true, true, 0},   {48, true, true, 0},  {51, true, false, 0},
        {53, true, false, 0},  {56, true, true, 0},   {80, true, true, -1}, {85, true, true, 0},
        {104, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Item* item = Make(ToItemType(c.type));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->fillSpace, c.fillSpace);
        EXPECT_EQ(item->staticObject, c.staticObject);
        auto* pickable = dynamic_cast<Item_SimplePickable*>(item);
        // The cast must succeed exactly when the row gives a pickOnlyBy of 0 or more. The check
        // below is guarded, so a wrong class is reported as a failure instead of dereferencing
        // null.
        EXPECT_EQ(pickable != nullptr, c.pickOnlyBy >= 0);
        if (pickable) {
            EXPECT_EQ(ToInt(pickable->PickOnlyBy), c.pickOnlyBy);
        }
    }
}

TEST_F(ObstacleCatalogueTest, EverySoundATemplateNamesHasAClip) {
    Load(LevelText(1, 1, {0}));
    for (int t : {34, 35, 41, 42, 48, 53, 59, 86}) {
        SCOPED_TRACE(t);
        auto* p = dynamic_cast<Item_SimplePickable*>(Make(ToItemType(t)));
        ASSERT_NE(p, nullptr);
        // An empty name is accepted and skipped; only a name that is set must have a clip.
        if (!p->explodeSoundName.empty()) {
            EXPECT_TRUE(HasClip(p->explodeSoundName)) << p->explodeSoundName;
        }
        if (auto* m = dynamic_cast<Item_MultiStepPickable*>(p)) {
            // Sounds and layer images must pair up one to one: a crate with three layer images
            // needs three sound names.
            EXPECT_EQ(m->StepsSound.size(), m->BGSteps.size());
            for (const std::string& s : m->StepsSound) EXPECT_TRUE(HasClip(s)) << s;
        }
    }
    // These keys are written out here because they are not read from a piece's fields. A renamed
    // clip must be changed here too.
    for (const char* fixed : {"item_egg_transform", "item_egg_explode", "item_lamp_on", "item_lamp_collect",
                              "seriallamp_blast", "item_lock_openclose", "lock_blast", "gembox_door", "gembox_pick",
                              "item_jellybreak", "jelly", "cage", "item_honey_1", "ironbox", "item_bubble"})
        EXPECT_TRUE(HasClip(fixed)) << fixed;
}

TEST_F(ObstacleCatalogueTest, LayeredObstaclesTakeEveryHitTheyAreGiven) {
    // Hits in a row, in one frame: each one that a layer survives clears the exploded mark, so
    // the next reaches the piece. The count is the hits that take the piece off the board.
    struct Case {
        int type;
        int hits;
    };
    // Type 48 with 3 hits runs the loop for h = 1 and 2, where it must survive, and goes with the
    // third hit below. With 1 hit the loop is skipped and the first Explode must take the piece.
    for (const Case& c : std::vector<Case>{{48, 3}, {59, 2}, {51, 2}, {52, 2}, {54, 2}, {34, 1}, {80, 1}, {85, 1}, {104, 1}}) {
        SCOPED_TRACE(c.type);
        Load(LevelText(1, 1, {c.type}));
        ASSERT_TRUE(Settle());
        Item* piece = At(0, 0);
        ASSERT_NE(piece, nullptr);
        for (int h = 1; h < c.hits; ++h) {
            piece->Explode();
            EXPECT_FALSE(piece->isSuspended) << "after hit " << h;
            EXPECT_FALSE(piece->isExploded) << "after hit " << h;
        }
        piece->Explode();
        EXPECT_TRUE(piece->isSuspended);
    }
}

TEST_F(ObstacleCatalogueTest, EachObstacleCountsForItsGoalWhenItGoes) {
    // Pairs of piece type and the goal it counts for. Several types may share a goal: 41, 48 and
    // 59 all count for 41, while 36 and 40 count for 57, which is neither's own number.
    const std::vector<std::pair<int, int>> keys = {
        {34, 34}, {36, 57}, {40, 57}, {41, 41}, {43, 58}, {47, 58}, {48, 41}, {59, 41}, {51, 51}, {52, 52},
        {53, 53}, {54, 54}, {55, 55}, {61, 55}, {56, 56}, {62, 62}, {80, 80}, {85, 85}, {86, 86},
    };
    for (auto [type, key] : keys) {
        SCOPED_TRACE(type);
        Load(LevelText(1, 1, {type}, "\"goals\":[{\"type\":" + std::to_string(key) + ",\"count\":1}]"));
        ASSERT_TRUE(Settle());
        Item* piece = At(0, 0);
        ASSERT_NE(piece, nullptr);
        // Hit until it goes; a gem box only goes while open, so it is opened first.
        if (auto* gem = dynamic_cast<Item_GemBox*>(piece); gem && !gem->isOpened) gem->OnBoardUnlocked();
        // Three hits are enough for the deepest piece known here, the 3-layer crate 48. The cap
        // also ends the loop for a piece that never goes, and the assertion below then fails.
        for (int h = 0; h < 3 && !piece->isSuspended; ++h) piece->Explode();
        ASSERT_TRUE(piece->isSuspended);
        EXPECT_EQ(Reached(ToItemType(key)), 1);
        EXPECT_EQ(Count("goal:" + std::to_string(key)), 1);
        // Goals repeat between rows, so the log is emptied to keep one piece's goal event out of
        // the next count.
        events.clear();
    }
}

TEST_F(ObstacleCatalogueTest, AnIronBoxIsNotPickedButAnExplosionTakesIt) {
    // IRON: B B below the iron box, whose column then stays empty under it.
    Load(LevelText(2, 3, {2, 80, 3, 2, 4, 5}));
    ASSERT_TRUE(Settle());
    // Cells are listed column by column from the bottom, so the blue pair is (0,0) and (1,0), with
    // the box at (0,1) touching the first block from above.
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TypeAt(0, 1), 80) << "the blast next to it does not reach it";
    EXPECT_EQ(TypeAt(0, 0), -1) << "nothing falls through it";
    // Hits the box directly, the route a pick from a neighbouring blast does not take.
    At(0, 1)->Explode();
    EXPECT_EQ(Count("removed:80"), 1);
    EXPECT_EQ(SoundCount("ironbox"), 1);
    ExpectCleanBoard();
    EXPECT_NE(TypeAt(0, 0), -1) << "with the box gone the column refills";
}

}  // namespace
}  // namespace Quorvel::testing
