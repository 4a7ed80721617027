// The display as the match scene builds it: what it hands the match, the moves label, and a
// headless frame of the HUD over a board, saved as PNG for a person to look at, with the pixels
// that make it what it is checked.
#include <filesystem>
#include <memory>

#include "DisplayTestSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::testing {
namespace {

class MatchDisplayBuilderTest : public DisplayTest {};

TEST_F(MatchDisplayBuilderTest, TheMatchGetsEveryPartOfTheDisplay) {
    EXPECT_TRUE(display.root);
    EXPECT_TRUE(display.goalItemContainer);
    EXPECT_TRUE(display.moveDisplayer);
    EXPECT_TRUE(display.scoreDisplayer);
    EXPECT_TRUE(display.starProgressBar);
    EXPECT_TRUE(display.topBar);
    EXPECT_TRUE(display.bottomBar);
    ASSERT_TRUE(display.toolButtons);
    EXPECT_EQ(display.toolButtons->parent(), &display.bottomBar->gameObject());
    EXPECT_EQ(display.starProgressBar->stars.size(), 3u);
    EXPECT_EQ(display.starProgressBar->starsParticle.size(), 3u);
    EXPECT_EQ(display.starProgressBar->progressSteps.size(), 4u);
    EXPECT_EQ(display.goalItemContainer->grid.get(), grid);
    EXPECT_TRUE(grid->goalItemContainer.AddGoal && grid->goalItemContainer.AddReachedGoal &&
                grid->goalItemContainer.SetReachedGoal);
}

TEST_F(MatchDisplayBuilderTest, TheMovesLabelShowsPlainDigitsOfChangedCounts) {
    MoveDisplayer& moves = *display.moveDisplayer;
    engine::Label& label = *moves.NumberLabel;
    moves.Moves(25);
    EXPECT_EQ(label.text, "25");
    moves.Moves(1234567);
    EXPECT_EQ(label.text, "1234567");
    label.text = "x";
    moves.Moves(1234567);  // unchanged: not written again
    EXPECT_EQ(label.text, "x");
    moves.Moves(0);
    EXPECT_EQ(label.text, "0");
}

TEST_F(MatchDisplayBuilderTest, AGoalRowTooLongForThePanelShrinksToFit) {
    engine::GameObject& row = *goals->itemContainer;
    auto bounds = [](engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->ScreenBounds(); };
    const ItemType types[] = {ItemType::BlueBlock, ItemType::RedBlock,      ItemType::Bubble,
                              ItemType::Honey,     ItemType::Pickable_Egg, ItemType::IronBox};
    for (size_t n = 1; n <= std::size(types); ++n) {
        goals->AddGoal(types[n - 1], 5);
        Frame();
        const engine::Rect panelRect = bounds(*row.parent());
        for (size_t i = 0; i < n; ++i) {
            const engine::Rect r = bounds(Icon(types[i])->gameObject());
            EXPECT_GE(r.x, panelRect.x - 0.5f) << n << " goals, icon " << i;
            EXPECT_LE(r.x + r.width, panelRect.x + panelRect.width + 0.5f) << n << " goals, icon " << i;
        }
        if (n <= 4) EXPECT_FLOAT_EQ(row.transform().localScale().x, 1.0f) << "four fit at full size";
    }
    EXPECT_LT(row.transform().localScale().x, 1.0f);
}

TEST_F(MatchDisplayBuilderTest, LeavingTheSceneWhileEverythingAnimatesIsHarmless) {
    Load(RowLevel(4, "\"goals\":[{\"type\":2,\"count\":4}]"));
    FrameBoard();
    Step(300);
    StarProgressBar& bar = *display.starProgressBar;
    bar.SetPoints({100, 200, 300});
    bar.Point(0);
    bar.Point(250);
    display.scoreDisplayer->Score(250);
    display.topBar->Show(false);
    display.bottomBar->Show(false);
    ASSERT_TRUE(Tap(0, 0));  // four blues fly towards the panel
    Step(200);
    ASSERT_GT(FlyingCopies(), 0);

    display.root->Destroy();
    Step(2000);
    EXPECT_FALSE(display.root);
    EXPECT_FALSE(display.scoreDisplayer);
    // The board still reaches for its panel and finds nothing to call.
    grid->AddGoal(ItemType::BlueBlock, 2);
    EXPECT_EQ(Reached(ItemType::BlueBlock), 4);
    EXPECT_FALSE(grid->AreGoalsCompleted());
}

class HudScreenshotTest : public DisplayTest {
protected:
    HudScreenshotTest() {
        device = engine::RenderDevice::CreateHeadless(540, 960);
        std::filesystem::create_directories(outDir);
    }
    ~HudScreenshotTest() override { pipeline.Uninstall(); }

    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        pipeline.Install(*world, *device);
        pipeline.CaptureNextFrame(path);
        Frame();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    static SDL_Color At(const SDL_Surface& s, engine::Vec2 p) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(p.y) * s.pitch;
        const uint8_t* px = row + static_cast<int>(p.x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    engine::Rect Bounds(engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->ScreenBounds(); }

    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
};

TEST_F(HudScreenshotTest, TheHudOverABoardMidLevel) {
    // A 7 x 8 board of mixed colours with three goals.
    std::vector<int> cells;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 8; ++y) cells.push_back(2 + (x * 3 + y * 2 + (x * y) % 3) % 4);
    Load(LevelText(7, 8, cells, "\"goals\":[{\"type\":2,\"count\":12},{\"type\":3,\"count\":8},{\"type\":5,\"count\":1}]"));
    FrameBoard();
    display.moveDisplayer->Moves(17);
    StarProgressBar& bar = *display.starProgressBar;
    bar.SetPoints({1000, 2000, 3000});
    bar.Point(0);
    Step(100);
    goals->SetReachedGoal(ItemType::YellowBlock, 1);  // one goal met
    for (int i = 0; i < 5; ++i) goals->SetReachedGoal(ItemType::RedBlock, i);
    display.scoreDisplayer->Score(1480);
    bar.Point(1480);
    Step(1500);
    ASSERT_EQ(bar.StarCount(), 1);

    auto shot = Capture("match_hud.png");
    ASSERT_TRUE(shot);
    // The star bar's fill is gold up to about 44 % of its length and dark past it.
    const engine::Rect fill = Bounds(bar.progressImage->gameObject());
    const float y = fill.y + fill.height / 2;
    const SDL_Color lit = At(*shot, {fill.x + fill.width * 0.2f, y});
    const SDL_Color unlit = At(*shot, {fill.x + fill.width * 0.52f, y});
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.g, 150);
    EXPECT_LT(lit.b, 120);
    EXPECT_LT(unlit.r, 120);
    // The met goal shows its tick, the open ones their numbers.
    EXPECT_TRUE(Ticked(*Icon(ItemType::YellowBlock)));
    EXPECT_EQ(Shown(*Icon(ItemType::BlueBlock)), "12");
    EXPECT_EQ(Shown(*Icon(ItemType::RedBlock)), "3");
    // Goal icons sit inside the top bar, side by side, within the screen.
    const engine::Rect top = Bounds(display.topBar->gameObject());
    float lastX = -1;
    for (ItemType t : {ItemType::BlueBlock, ItemType::RedBlock, ItemType::YellowBlock}) {
        const engine::Rect r = Bounds(Icon(t)->gameObject());
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 540);
        EXPECT_GE(r.y, top.y);
        EXPECT_LE(r.y + r.height, top.y + top.height);
        EXPECT_GT(r.x, lastX);
        lastX = r.x;
    }
    // The bars leave the middle of the screen to the board.
    const engine::Rect bottom = Bounds(display.bottomBar->gameObject());
    EXPECT_LT(top.y + top.height, bottom.y);
}

}  // namespace
}  // namespace Quorvel::testing
