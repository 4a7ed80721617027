// The goal panel against a real board: the board fills it as a level loads, collected pieces count
// down on it, flying copies lower the number only when they land, and nothing breaks when the panel
// or its icons go while copies are still in the air.
#include "DisplayTestSupport.h"

namespace Quorvel::testing {
namespace {

std::string Goals(const std::string& list) { return "\"goals\":[" + list + "]"; }

class GoalItemContainerTest : public DisplayTest {
protected:
    // A row of n blues and a red, with a blue goal of `count`.
    void LoadBlueRow(int n, int count) {
        Load(RowLevel(n, Goals("{\"type\":2,\"count\":" + std::to_string(count) + "}")));
        FrameBoard();
        // Well into the game: past the sound facade's first interval and the landing spacing,
        // which both count from time 0; the icons are laid out.
        Step(300);
    }
    engine::Vec3 IconPosition(ItemType type) { return Icon(type)->transform().position(); }
};

TEST_F(GoalItemContainerTest, TheBoardFillsThePanelAndAGoalThatGrowsKeepsOneIcon) {
    Load(RowLevel(4, Goals("{\"type\":2,\"count\":10},{\"type\":3,\"count\":2}")));
    ASSERT_NE(Icon(ItemType::BlueBlock), nullptr);
    ASSERT_NE(Icon(ItemType::RedBlock), nullptr);
    EXPECT_EQ(Shown(*Icon(ItemType::BlueBlock)), "10");
    EXPECT_EQ(Shown(*Icon(ItemType::RedBlock)), "2");

    goals->AddGoal(ItemType::BlueBlock, 5);
    EXPECT_EQ(goals->goalItems.size(), 2u);
    EXPECT_EQ(Instances(*goals->itemContainer, MatchDisplay::kGoalItem), 2);
    EXPECT_EQ(Shown(*Icon(ItemType::BlueBlock)), "15");
    EXPECT_FALSE(Ticked(*Icon(ItemType::BlueBlock)));

    // The board's own growth (a spreading obstacle) reaches the panel through its hook.
    grid->AddGoal(ItemType::RedBlock, 3);
    EXPECT_EQ(Shown(*Icon(ItemType::RedBlock)), "5");
}

TEST_F(GoalItemContainerTest, TheLastPieceCountedDirectlyTicksSoundsAndBurstsTwice) {
    LoadBlueRow(3, 2);
    GoalItem& icon = *Icon(ItemType::BlueBlock);

    goals->SetReachedGoal(ItemType::BlueBlock, 1);
    EXPECT_EQ(Shown(icon), "1");
    EXPECT_FALSE(Ticked(icon));
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 1);
    EXPECT_EQ(Played(GoalItem::kReachSound), 0);
    Step(600);
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 0) << "a burst clears itself away";

    goals->SetReachedGoal(ItemType::BlueBlock, 2);
    EXPECT_TRUE(Ticked(icon));
    EXPECT_EQ(Shown(icon), "");
    EXPECT_EQ(Played(GoalItem::kReachSound), 1);
    // One burst from the redraw at 0 and one from the count itself.
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 2);

    // A met goal takes no more.
    goals->SetReachedGoal(ItemType::BlueBlock, 3);
    EXPECT_EQ(icon.reachedCount(), 2);
    EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachEffect), 2);
}

TEST_F(GoalItemContainerTest, CopiesCollectedTogetherLandOneAfterAnotherAndTheNumberDropsAtEachLanding) {
    LoadBlueRow(4, 5);
    GoalItem& icon = *Icon(ItemType::BlueBlock);
    const double t0 = Now();
    for (int x = 0; x < 3; ++x) goals->AddReachedGoal(ItemType::BlueBlock, *At(x, 0));
    EXPECT_EQ(icon.reachedCount(), 3);
    EXPECT_EQ(icon.reachedCountWithEffect, 3);
    EXPECT_EQ(Shown(icon), "5") << "nothing has landed yet";
    EXPECT_EQ(FlyingCopies(), 3);

    struct Landing {
        double at;
        const char* shown;
        int flying;
    };
    for (const Landing& l : {Landing{1.0, "4", 2}, Landing{1.2, "3", 1}, Landing{1.4, "2", 0}}) {
        while (Now() < t0 + l.at - 0.02) Frame();
        EXPECT_EQ(FlyingCopies(), l.flying + 1) << "still in the air just before " << l.at << " s";
        const int bursts = Instances(icon.gameObject(), MatchDisplay::kReachHitEffect);
        while (Now() < t0 + l.at + 0.01) Frame();
        EXPECT_EQ(Shown(icon), l.shown) << "after " << l.at << " s";
        EXPECT_EQ(FlyingCopies(), l.flying);
        EXPECT_EQ(Instances(icon.gameObject(), MatchDisplay::kReachHitEffect), bursts + 1) << "a burst where it landed";
    }
    EXPECT_EQ(icon.reachedCountWithEffect, 0);
}

TEST_F(GoalItemContainerTest, ACopyStartsOnThePieceTheSizeOfItAndEndsOnTheIcon) {
    LoadBlueRow(3, 3);
    Item& piece = *At(1, 0);
    const engine::Vec3 from = piece.transform().position();
    goals->AddReachedGoal(ItemType::BlueBlock, piece);

    engine::GameObject* row = goals->itemContainer.get();
    GoalItem* copy = nullptr;
    for (size_t i = 0; i < row->parent()->childCount(); ++i)
        if (auto* g = row->parent()->child(i)->GetComponent<GoalItem>()) copy = g;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->goalType(), ItemType::BlueBlock);
    EXPECT_NEAR(copy->transform().position().x, from.x, 1e-3);
    EXPECT_NEAR(copy->transform().position().y, from.y, 1e-3);
    // The copy's circle covers one cell in the world, as the piece does.
    const float cell = copy->CircleImage->rectTransform().rect().width * copy->transform().lossyScale().x;
    EXPECT_NEAR(cell, 1.0f, 0.02f);

    // It first dips below the piece, then rises into the panel.
    Step(300);
    EXPECT_LT(copy->transform().position().y, from.y);
    engine::Ref<GoalItem> alive(copy);
    Step(650);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(copy->transform().position().x, IconPosition(ItemType::BlueBlock).x, 0.1f);
    EXPECT_NEAR(copy->transform().position().y, IconPosition(ItemType::BlueBlock).y, 0.2f);
    Step(100);
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(Shown(*Icon(ItemType::BlueBlock)), "2");
}

TEST_F(GoalItemContainerTest, AGroundPieceCopyDipsLessSwellsAndLeavesFromTheBigBearsSprite) {
    LoadBlueRow(3, 3);
    goals->AddGoal(ItemType::PickableOnGround_BigBear, 2);
    Frame();
    // A big bear whose sprite stands off its object's origin, as a two-cell piece's does.
    engine::GameObject& bearObject = world->CreateObject("BigBear");
    Item& bear = bearObject.AddComponent<Item>();
    bear.itemType = ItemType::PickableOnGround_BigBear;
    bear.width = 2;
    bearObject.transform().setPosition({1, 0, 0});
    engine::GameObject& sprite = bearObject.CreateChild("Sprite");
    sprite.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("box"));
    sprite.transform().setLocalPosition({0.5f, 0.5f, 0});

    goals->AddReachedGoal(ItemType::PickableOnGround_BigBear, bear);
    ASSERT_EQ(FlyingCopies(), 1);
    engine::GameObject* row = goals->itemContainer.get();
    GoalItem* copy = nullptr;
    for (size_t i = 0; i < row->parent()->childCount(); ++i)
        if (auto* g = row->parent()->child(i)->GetComponent<GoalItem>()) copy = g;
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().position().x, 1.5f, 1e-3);
    EXPECT_NEAR(copy->transform().position().y, 0.5f, 1e-3);
    const float cells = copy->CircleImage->rectTransform().rect().width * copy->transform().lossyScale().x;
    EXPECT_NEAR(cells, 2.0f, 0.04f) << "two cells wide, as the bear";

    // A third of the way: one unit down (not two) and swollen to 2.5 icons.
    Step(1000.0 / 3);
    EXPECT_NEAR(copy->transform().position().y, -0.5f, 0.05f);
    EXPECT_NEAR(copy->transform().localScale().x, 2.5f, 0.05f);
    Step(700);
    EXPECT_EQ(FlyingCopies(), 0);
    EXPECT_EQ(Shown(*Icon(ItemType::PickableOnGround_BigBear)), "1");
}

TEST_F(GoalItemContainerTest, PiecesOfNoGoalOrOfAMetGoalChangeNothing) {
    LoadBlueRow(3, 1);
    GoalItem& blue = *Icon(ItemType::BlueBlock);
    Item& red = *At(3, 0);
    goals->AddReachedGoal(ItemType::RedBlock, red);
    goals->SetReachedGoal(ItemType::RedBlock, 1);
    EXPECT_EQ(goals->goalItems.size(), 1u);
    EXPECT_EQ(FlyingCopies(), 0);

    goals->SetReachedGoal(ItemType::BlueBlock, 1);
    ASSERT_TRUE(Ticked(blue));
    goals->AddReachedGoal(ItemType::BlueBlock, *At(0, 0));
    EXPECT_EQ(FlyingCopies(), 0);
    EXPECT_EQ(blue.reachedCount(), 1);
    EXPECT_EQ(blue.reachedCountWithEffect, 0);
    EXPECT_TRUE(Ticked(blue));
}

TEST_F(GoalItemContainerTest, ATapOnTheBoardFliesItsBlocksIntoThePanel) {
    LoadBlueRow(3, 5);
    GoalItem& icon = *Icon(ItemType::BlueBlock);
    ASSERT_TRUE(Tap(0, 0));
    Step(50);
    EXPECT_EQ(Reached(ItemType::BlueBlock), 3) << "the board counted them";
    EXPECT_EQ(icon.reachedCount(), 3);
    EXPECT_EQ(Shown(icon), "5") << "the panel waits for the copies";
    Step(2000);
    EXPECT_EQ(Shown(icon), "2");
    EXPECT_EQ(FlyingCopies(), 0);
}

TEST_F(GoalItemContainerTest, AGoalThatGrowsWhileCopiesFlyEndsOnTheRightNumber) {
    LoadBlueRow(3, 2);
    GoalItem& icon = *Icon(ItemType::BlueBlock);
    goals->AddReachedGoal(ItemType::BlueBlock, *At(0, 0));
    goals->AddReachedGoal(ItemType::BlueBlock, *At(1, 0));
    EXPECT_EQ(icon.reachedCount(), 2);
    goals->AddGoal(ItemType::BlueBlock, 3);  // the goal grows mid-flight
    EXPECT_EQ(Shown(icon), "5");
    Step(1500);
    EXPECT_EQ(Shown(icon), "3");
    EXPECT_FALSE(Ticked(icon));
}

TEST_F(GoalItemContainerTest, ClearingOrLosingThePanelWhileCopiesFlyIsHarmless) {
    LoadBlueRow(3, 3);
    goals->AddReachedGoal(ItemType::BlueBlock, *At(0, 0));
    goals->AddReachedGoal(ItemType::BlueBlock, *At(1, 0));
    Step(200);
    goals->Clear();
    EXPECT_TRUE(goals->goalItems.empty());
    Step(2000);  // the copies land on icons that are gone
    EXPECT_EQ(FlyingCopies(), 0) << "copies whose icon went are cleared away";

    // A fresh goal after the clear works as before; then the whole display goes mid-flight and the
    // board, still counting, finds no panel.
    goals->AddGoal(ItemType::BlueBlock, 2);
    Frame();
    goals->AddReachedGoal(ItemType::BlueBlock, *At(2, 0));
    EXPECT_EQ(FlyingCopies(), 1);
    display.root->Destroy();
    Step(100);
    ASSERT_FALSE(display.goalItemContainer);
    ASSERT_TRUE(Tap(0, 0));
    Step(2000);
    EXPECT_EQ(Reached(ItemType::BlueBlock), 3);
    EXPECT_TRUE(grid->AreGoalsCompleted());
}

}  // namespace
}  // namespace Quorvel::testing
