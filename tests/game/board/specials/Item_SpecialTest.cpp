#include "game/board/pieces/Item_Special.h"

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

class SpecialTapRuleTest : public SpecialsTest {};

struct TapCase {
    const char* name;
    std::vector<int> row;  // a one-row board, left to right
    int tapX;
    int lockedX;  // a piece locked before the tap, -1 for none
    int combo;    // the combo made, 0 when the piece fires alone
};

TEST_F(SpecialTapRuleTest, TheTouchingSpecialsPickTheCombo) {
    const TapCase cases[] = {
        {"a rocket alone", {8, 2, 3}, 0, -1, 0},
        {"two rockets", {8, 9, 2}, 0, -1, 17},
        {"rocket, bomb, rocket", {8, 10, 8}, 0, -1, 20},
        {"a rocket between two bombs is swallowed", {10, 8, 10}, 1, -1, 18},
        {"red disco, rocket, bomb", {12, 8, 10}, 0, -1, 28},
        {"yellow disco and a rocket", {14, 8, 2}, 1, -1, 24},
        {"two disco balls", {11, 14, 2}, 0, -1, 19},
        {"a locked bomb does not connect", {8, 10, 8}, 0, 1, 0},
        {"a block breaks the chain", {8, 2, 8}, 0, -1, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Load(LevelText(3, 1, c.row));
        ASSERT_TRUE(Settle());
        Item* tapped = At(c.tapX, 0);
        Item* locked = c.lockedX >= 0 ? At(c.lockedX, 0) : nullptr;
        if (locked) locked->Lock(nullptr);
        ASSERT_TRUE(Tap(c.tapX, 0));
        Step(500);
        std::vector<std::string> combos;
        for (const std::string& e : events)
            for (int t = 17; t <= 32; ++t)
                if (e == "created:" + std::to_string(t)) combos.push_back(e);
        if (c.combo) {
            EXPECT_EQ(combos, std::vector<std::string>{"created:" + std::to_string(c.combo)});
        } else {
            EXPECT_TRUE(combos.empty());
            EXPECT_TRUE(tapped->isExploded) << "fired alone";
        }
        if (locked) locked->Unlock(nullptr);
        ASSERT_TRUE(Settle(30000));
    }
}

TEST_F(SpecialTapRuleTest, ALockedOrSpentSpecialRefusesTheTap) {
    Load(LevelText(3, 1, {8, 2, 3}));
    ASSERT_TRUE(Settle());
    Item* rocket = At(0, 0);
    rocket->Lock(nullptr);
    events.clear();
    EXPECT_FALSE(Tap(0, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(rocket->isExploded);
    rocket->Unlock(nullptr);

    // Already set off (a disco ball marks a special it is about to take): no second go, no move.
    rocket->SetIsExploded();
    EXPECT_FALSE(Tap(0, 0));
    EXPECT_TRUE(events.empty());
}

TEST_F(SpecialTapRuleTest, TheMergeSetIsDiscosThenRocketsThenBombsAndEveryMemberGoes) {
    // Disco, rocket, bomb, rocket: one bomb-disco combo takes all four.
    Load(LevelText(4, 1, {8, 13, 10, 9}));
    ASSERT_TRUE(Settle());
    std::vector<engine::Ref<Item>> members{At(0, 0), At(1, 0), At(2, 0), At(3, 0)};
    ASSERT_TRUE(Tap(2, 0));
    Step(500);
    EXPECT_EQ(Count("created:29"), 1);
    for (const auto& m : members) {
        if (Item* i = m.get()) {
            EXPECT_TRUE(i->isSuspended) << ItemTypeName(i->itemType);
        }
    }
    EXPECT_EQ(Reached(ItemType::Bomb), 0) << "merged specials count for no goal";
    ExpectCleanBoard();
}

// A blast can reach a special while it flies into a merge (explosions ignore locks): whatever it
// started must still end and let go of what it holds.
TEST_F(SpecialTapRuleTest, ASpecialSetOffWhileBeingMergedStillLetsGoOfWhatItHolds) {
    struct Case {
        const char* name;
        std::vector<int> row;
        double hitAtMs;  // when the swallowed member is hit
    } cases[] = {
        {"a rocket swallowed by a disco ball", {12, 8, 2, 3, 4, 3, 5, 3, 2}, 100},
        {"a disco ball swallowed by a rocket", {8, 12, 2, 3, 4, 3, 5, 3, 2}, 10},
        {"a bomb swallowed by a disco ball", {12, 10, 10, 2, 3, 4, 3, 5, 3}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(LevelText(9, 1, c.row));
        ASSERT_TRUE(Settle());
        engine::Ref<Item> member(At(c.row[2] == 10 ? 2 : 1, 0));
        ASSERT_TRUE(Tap(0, 0));
        Step(c.hitAtMs);
        ASSERT_TRUE(member);
        member->Explode();
        ExpectCleanBoard();
        if (HasFailure()) return;
    }
}

TEST_F(SpecialTapRuleTest, TouchingSpecialsGlowTogetherUntilOneMoves) {
    // B 8 / R 9 seen bottom-up: the two rockets touch on the top row.
    Load(LevelText(2, 2, {2, 8, 3, 9}));
    ASSERT_TRUE(Settle());
    auto* left = Special(0, 1);
    auto* right = Special(1, 1);
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->IsGlowShown());
    EXPECT_TRUE(right->IsGlowShown());

    At(0, 0)->Suspend();  // the left rocket now falls
    Frame();
    EXPECT_TRUE(left->isMoving);
    EXPECT_FALSE(left->IsGlowShown()) << "off as soon as it starts to move";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(left->IsGlowShown()) << "landed diagonally to its partner";
    EXPECT_FALSE(right->IsGlowShown()) << "the next pass finds it alone";
}

TEST_F(SpecialTapRuleTest, APlacedSpecialThatMayNotGlowShowsItsShadowOnly) {
    Load(LevelText(2, 1, {8, 9}));
    ASSERT_TRUE(Settle());
    auto* left = Special(0, 0);
    auto* right = Special(1, 0);
    left->canGlowActive = false;
    left->SetGlowOnStatus(true);
    right->SetGlowOnStatus(true);
    EXPECT_FALSE(left->IsGlowShown());
    EXPECT_TRUE(left->shadow->activeSelf());
    EXPECT_TRUE(right->IsGlowShown());
    EXPECT_FALSE(right->shadow->activeSelf());
    right->Lock(nullptr);
    right->SetGlowOnStatus(false);
    EXPECT_TRUE(right->IsGlowShown()) << "ignored while locked";
    right->Unlock(nullptr);
}

}  // namespace
}  // namespace Quorvel::testing
