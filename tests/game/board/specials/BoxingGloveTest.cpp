/*
 * Sends the boxing glove along a row and checks when it strikes each column, how long the struck
 * pieces stay held and when the glove is gone. As with the other boosters here, Create returns
 * false for a target it cannot take, and nothing may stay locked by it. The last test skips Create
 * and calls Reposition on a glove placed by hand, to check how the folding arm is laid out for a
 * given reach.
 */
#include "game/board/helps/BoxingGlove.h"

#include <cmath>

#include "SpecialsTestSupport.h"

namespace Quorvel::testing {
namespace {

constexpr double kTol = 1.0 / 120 + 1e-6;
constexpr float kStart = -2;

class BoxingGloveTest : public SpecialsTest {
protected:
    bool GloveLeft() { return !world->FindObjectsOfType<BoxingGlove>(true).empty(); }
};

TEST_F(BoxingGloveTest, PunchesThroughARowHittingAWidePieceOnceAtItsAnchor) {
    ItemSettings wide;
    wide.width = 2;
    wide.staticObject = true;
    StandIn<CountingItem>(ItemType::Pickable_Cherry, wide);
    // Row 0: B R [W W] G, blocks above.
    Load(LevelText(5, 2, {2, 2, 3, 3, 53, 4, 0, 5, 4, 6}));
    ASSERT_TRUE(Settle());
    auto* wideOne = dynamic_cast<CountingItem*>(At(2, 0));
    ASSERT_NE(wideOne, nullptr);
    double hitAt = -1;
    // A second blow would overwrite hitAt, so the number of hits is checked apart from the time.
    wideOne->OnExploded.Connect(wideOne, [&](Item*) { hitAt = Since(); });
    Mark();
    ASSERT_TRUE(BoxingGlove::Create(*grid, 1, 0, kStart));
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_boxing"});
    // The glove covers 7 cells in 0.4 s, which is 17.5 a second, and strikes a column half a cell
    // early: column 0 at 1.5 / 17.5 = 0.086 s, column 2 at 0.2 s and column 4 at 0.314 s.
    const double speed = (5 - kStart) / 0.4;
    StepTo(0.45);
    EXPECT_EQ(wideOne->hits, 1);
    EXPECT_NEAR(hitAt, (2 - 0.5 - kStart) / speed, kTol) << "when the glove reaches column 2";
    EXPECT_NEAR(RemovedAt(0, 0), (0 - 0.5 - kStart) / speed, kTol);
    EXPECT_NEAR(RemovedAt(4, 0), (4 - 0.5 - kStart) / speed, kTol);
    EXPECT_TRUE(At(0, 0)->IsSuspenedButAlive()) << "held until the arm is back";
    // The glove lasts 1.4 s in all, of which the punch is only the first 0.4 s. Looking one
    // tolerance before and one after pins the moment it goes.
    StepTo(0.4 + 0.6 + 0.4 - kTol);
    EXPECT_TRUE(GloveLeft());
    StepTo(0.4 + 0.6 + 0.4 + kTol);
    EXPECT_FALSE(GloveLeft());
    ExpectCleanBoard();
    EXPECT_EQ(wideOne->hits, 1);
}

TEST_F(BoxingGloveTest, RefusesALockedRowAfterItsSound) {
    Load(LevelText(3, 1, {2, 3, 4}));
    ASSERT_TRUE(Settle());
    // The locked piece is at the far end from the named cell, so one held piece is enough to
    // refuse the row.
    At(2, 0)->Lock(nullptr);
    EXPECT_FALSE(BoxingGlove::Create(*grid, 0, 0, kStart));
    EXPECT_EQ(sounds, std::vector<std::string>{"booster_boxing"});
    EXPECT_FALSE(BoxingGlove::Create(*grid, 0, 3, kStart)) << "off the board";
    Frame();
    EXPECT_FALSE(GloveLeft());
    EXPECT_EQ(At(0, 0)->lockCount, 0);
    At(2, 0)->Unlock(nullptr);
}

TEST_F(BoxingGloveTest, TheArmSpreadsEvenlyAndAnArmThatCannotBeLaidOutIsLeftAlone) {
    Load(LevelText(3, 1, {2, 3, 4}));
    ASSERT_TRUE(Settle());
    // Made by the factory without Create, so no punch is under way and the test alone decides
    // where the glove stands.
    engine::GameObject* made = grid->itemFactory->CreateBoxingGlove(grid->itemsContainer.get());
    ASSERT_NE(made, nullptr);
    auto* glove = made->GetComponent<BoxingGlove>();
    ASSERT_GE(glove->Parts.size(), 2u);
    glove->startPosition = -2;
    glove->endOffset = 0;
    const float n = static_cast<float>(glove->Parts.size());
    // At rest spacing the arm lies straight.
    made->transform().setLocalPosition({-2 + glove->partsBaseSpacing * (n - 1), 0, 0});
    glove->Reposition();
    for (size_t i = 0; i < glove->Parts.size(); ++i) {
        const engine::Transform& t = glove->Parts[i].part1->transform();
        EXPECT_NEAR(t.position().x, -2 + glove->partsBaseSpacing * static_cast<float>(i), 1e-4);
        EXPECT_NEAR(t.localRotation(), 0, 1e-4);
    }
    // Stretched to twice the spacing, the joints turn 45 degrees, the two bars opposite ways.
    made->transform().setLocalPosition({-2 + 2 * glove->partsBaseSpacing * (n - 1), 0, 0});
    glove->Reposition();
    EXPECT_NEAR(glove->Parts[1].part1->transform().localRotation(), -45, 1e-3);
    EXPECT_NEAR(glove->Parts[1].part2->transform().localRotation(), 45, 1e-3);

    // One joint, or no rest spacing, would divide by zero: nothing moves.
    const engine::Vec3 before = glove->Parts[1].part1->transform().position();
    glove->partsBaseSpacing = 0;
    glove->Reposition();
    EXPECT_EQ(glove->Parts[1].part1->transform().position().x, before.x);
    // The spacing is restored first, so that the single joint, where n - 1 is 0, is the only thing
    // left that could upset the division.
    glove->partsBaseSpacing = 0.3f;
    glove->Parts.resize(1);
    glove->Reposition();
    EXPECT_TRUE(std::isfinite(glove->Parts[0].part1->transform().position().x));
    glove->DestroySelf();
}

}  // namespace
}  // namespace Quorvel::testing
