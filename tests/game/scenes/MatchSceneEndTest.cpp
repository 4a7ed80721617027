// The end of a won level in the real match scene: the mascot beside the board, the victory mid-way
// (banner, sparkles and rockets) and the mascot leaving, saved as PNG for a person to look at, and
// the lock screen's tap, which opens the result at once once the banner phase is over.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardRandom.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/effects/Firefly.h"
#include "game/match/effects/MoveSparkleEffect.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {
namespace {

class MatchSceneEndTest : public testing::ShellTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    MatchSceneEndTest() {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
        engine::Input::Reset();
        BoardRandom::SetClockSeedSource([] { return 7u; });
        BoardRandom::Seed(7);
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        engine::Screen::SetSize(kWidth, kHeight);
        RegisterGameScenes(*world);
        std::filesystem::create_directories(outDir);
        world->scenes().LoadScene("MatchScene");
        for (int i = 0; i < 600 && !(GameMatch::Instance() && GameMatch::Instance()->isStarted()); ++i) Frame();
        match = GameMatch::Instance();
    }
    ~MatchSceneEndTest() override {
        pipeline.Uninstall();
        world.reset();
        engine::Screen::Reset();
        engine::Input::Reset();
        BoardRandom::SetClockSeedSource(nullptr);
    }

    void Frame() { world->Step(1.0 / 60); }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1800) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*world, *device);
        pipeline.CaptureNextFrame(path);
        Frame();
        pipeline.Uninstall();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    static SDL_Color At(const SDL_Surface& s, engine::Vec2 p) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(p.y) * s.pitch;
        const uint8_t* px = row + static_cast<int>(p.x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    engine::Rect Bounds(engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->ScreenBounds(); }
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
    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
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

    // Sad, it droops and its light dims: the same spot reads darker.
    mascot->MakeHimSad();
    for (int i = 0; i < 30; ++i) Frame();
    auto sad = Capture("match_mascot_sad.png");
    ASSERT_TRUE(sad);
    const SDL_Color glow = At(*frame, {r.x + r.width * 0.5f, r.y + r.height * 0.95f});
    const SDL_Color dim = At(*sad, {r.x + r.width * 0.5f, r.y + r.height * 0.95f});
    EXPECT_LT(dim.r + dim.g, glow.r + glow.g);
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
