// The end of a won level in the real match scene: the mascot beside the board, the victory mid-way
// (banner, sparkles and rockets) and the mascot leaving, saved as PNG for a person to look at, and
// the lock screen's tap, which opens the result at once once the banner phase is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardRandom.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/effects/Firefly.h"
#include "game/match/effects/MoveSparkleEffect.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/WindowManager.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

class MatchSceneEndTest : public testing::SceneCaptureFixture {
protected:
    MatchSceneEndTest() : SceneCaptureFixture(NoSdk{}) {
        engine::Input::Reset();
        BoardRandom::SetClockSeedSource([] { return 7u; });
        BoardRandom::Seed(7);
        world->scenes().LoadScene("MatchScene");
        for (int i = 0; i < 600 && !(GameMatch::Instance() && GameMatch::Instance()->isStarted()); ++i) Frame();
        match = GameMatch::Instance();
    }
    ~MatchSceneEndTest() override {
        world.reset();
        engine::Input::Reset();
        BoardRandom::SetClockSeedSource(nullptr);
    }

    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1800) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    // The board reaches its goals as the last collection would report them.
    void ReachTheGoals() {
        ItemGrid* grid = match->itemGrid.get();
        ASSERT_NE(grid, nullptr);
        ASSERT_FALSE(grid->goals.empty());
        for (const ItemGrid::Goal& goal : grid->goals) grid->reachedGoals[goal.itemType] = goal.count;
        grid->onGoalItemCollected.Raise(grid->goals.front().itemType);
        ASSERT_TRUE(match->isEnded());
    }
    bool VictoryShown() const {
        WindowManager* windows = WindowManager::Instance();
        return windows && windows->isWindowShown("MatchVictoryWindow");
    }
    void TapScreenCentre() {
        const engine::Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
        engine::Input::QueuePointerDown(centre);
        Frame();
        engine::Input::QueuePointerUp(centre);
        Frame();
    }

    GameMatch* match = nullptr;
};

TEST_F(MatchSceneEndTest, TheMascotSitsBesideTheBoardBelowTheTopBar) {
    ASSERT_NE(match, nullptr);
    Firefly* mascot = match->firefly.get();
    ASSERT_NE(mascot, nullptr);
    auto frame = Capture("match_mascot.png");
    ASSERT_TRUE(frame);
    // Its shell is drawn where it stands: not the plain backdrop.
    const engine::Rect r = Bounds(mascot->gameObject());
    const SDL_Color shell = At(*frame, {r.x + r.width * 0.5f, r.y + r.height * 0.4f});
    const engine::Color backdrop = SceneUi::kBackdrop;
    EXPECT_GT(std::abs(shell.r - static_cast<int>(backdrop.r * 255)) + std::abs(shell.b - static_cast<int>(backdrop.b * 255)), 40);
    EXPECT_GT(r.y, kHeight * 0.2f) << "below the top bar";

    // Sad, it turns blue and dims: its glowing tail reads darker at the same spot.
    mascot->MakeHimSad();
    for (int i = 0; i < 30; ++i) Frame();
    auto sad = Capture("match_mascot_sad.png");
    ASSERT_TRUE(sad);
    // The brightest point down the middle of its lower half: the tail, wherever the bob has it.
    auto tail = [&](const SDL_Surface& shot) {
        int best = 0;
        for (float y = r.y + r.height * 0.5f; y < r.y + r.height; y += 1) {
            const SDL_Color c = At(shot, {r.x + r.width * 0.5f, y});
            best = std::max(best, c.r + c.g + c.b);
        }
        return best;
    };
    EXPECT_LT(tail(*sad) + 60, tail(*frame));
}

TEST_F(MatchSceneEndTest, TheLockScreenTapOpensTheResultOnceTheMascotIsLeaving) {
    ASSERT_NE(match, nullptr);
    const int moves = match->Moves();
    ASSERT_GE(moves, 3);
    ReachTheGoals();

    // Mid-way: the banner is up and the moves fly off as sparkles.
    ASSERT_TRUE(StepUntil([&] { return match->Moves() <= moves - 2; }));
    TapScreenCentre();
    EXPECT_FALSE(VictoryShown()) << "a tap during the rockets does nothing";
    ASSERT_TRUE(Capture("victory_sparkles.png"));

    ASSERT_TRUE(StepUntil([&] { return match->firefly->isMovingOut(); }));
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(Capture("victory_mascot_leaving.png"));
    EXPECT_FALSE(VictoryShown());
    TapScreenCentre();
    EXPECT_TRUE(VictoryShown()) << "the tap skips the rest of the exit";
}

}  // namespace
}  // namespace Quorvel
