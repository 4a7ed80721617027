// Headless pictures of the match's dialogs at the phone's 540 x 960, written beside the test
// binary: the victory with two stars won, the out-of-moves offer with a pass discount, the
// booster purchase, the quit question with crowns at stake, try again and the crowns.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogTestSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "game/match/dialogs/BuyHelpWindow.h"
#include "game/match/dialogs/MatchVictoryWindow.h"
#include "game/match/dialogs/OutOfMovesWindow.h"

namespace Quorvel::testing {
namespace {

// Adds a headless renderer to the dialog fixture. Most pictures are just written for viewing,
// while the victory test also samples pixels to prove that the stars were really drawn.
class MatchDialogScreenshotsTest : public MatchDialogTest {
protected:
    MatchDialogScreenshotsTest() {
        device = engine::RenderDevice::CreateHeadless(540, 960);
        std::filesystem::create_directories(outDir);
        pipeline.Install(*world, *device);
    }
    // Runs before the base destructor resets the world, so the pipeline is detached while the
    // world it was installed on still exists.
    ~MatchDialogScreenshotsTest() override { pipeline.Uninstall(); }

    std::shared_ptr<SDL_Surface> Capture(const std::string& name) {
        const std::string path = outDir + "/" + name;
        // Removes the picture of an earlier run; otherwise the existence check below could pass on
        // a stale file.
        std::filesystem::remove(path);
        // The capture is only requested here and is carried out by the Frame that follows.
        pipeline.CaptureNextFrame(path);
        Frame();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return device->ReadPixels();
    }
    // Reads the pixel at the middle of the object's screen rectangle. The object needs a
    // RectTransform, and its centre must lie inside the surface.
    static SDL_Color Centre(const SDL_Surface& s, engine::GameObject& go) {
        const engine::Rect r = go.GetComponent<engine::RectTransform>()->ScreenBounds();
        const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
        // Rows are pitch bytes apart and a pixel takes four bytes, so the offset is y * pitch + x
        // * 4.
        const auto* px = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch + x * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    // Strong red and green with little blue: (255, 200, 50) passes, while white fails on its blue
    // of 255.
    static bool Golden(SDL_Color c) { return c.r > 200 && c.g > 140 && c.b < 120; }

    std::unique_ptr<engine::RenderDevice> device;
    // Declared after the device, so it is destroyed first.
    engine::RenderPipeline pipeline;
    std::string outDir = std::string(QUORVEL_TEST_BINARY_DIR) + "/screenshots";
};

TEST_F(MatchDialogScreenshotsTest, TheVictoryWithTwoStars) {
    Start(LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":2,"count":2},{"type":3,"count":1}])"));
    grid->levels.assign(30, "{}");
    MatchVictoryWindow* result = OpenDialog<MatchVictoryWindow>(MatchDialogTemplates::kMatchVictoryWindow);
    ASSERT_NE(result, nullptr);
    result->Show(grid, 20, 2, {ItemType::BlueBlock, ItemType::RedBlock}, 2480);
    // Waits until the stars have flown in and faded up; sampled earlier, they would be out of
    // place or transparent.
    Step(1500);
    const auto frame = Capture("match_victory.png");
    EXPECT_TRUE(Golden(Centre(*frame, result->stars[0]->gameObject()))) << "the first star sits in its slot";
    EXPECT_TRUE(Golden(Centre(*frame, result->stars[1]->gameObject())));
    // The third star is inactive and draws nothing, so its parent, the slot, is sampled instead.
    EXPECT_FALSE(Golden(Centre(*frame, *result->stars[2]->gameObject().parent()))) << "the third slot stays empty";
}

TEST_F(MatchDialogScreenshotsTest, TheOutOfMovesOfferWithAPass) {
    // Only the golden track is active; a special time of 0 is long past.
    pass = PassUntil(kNow + 1000, 0);
    Start();
    // Ties the count set next to the running match, so the offer opens as if two had already been
    // bought in it. Start has to come first because it creates the match.
    OutOfMovesWindow::lastMatch = match->matchSerial();
    OutOfMovesWindow::boughtCount = 2;
    OutOfMovesWindow* offer = OpenDialog<OutOfMovesWindow>(MatchDialogTemplates::kOutOfMovesWindow);
    ASSERT_NE(offer, nullptr);
    Capture("match_out_of_moves.png");
    EXPECT_EQ(offer->DiscountCostText->text, "320");
}

TEST_F(MatchDialogScreenshotsTest, TheOtherDialogs) {
    Start();
    BuyHelpWindow::Open(ResourceType::BoxingGlove);
    Step(300);
    Capture("match_buy_help.png");
    // Closes the dialog and waits it out, so it does not show up in the next picture.
    windows->CloseAllWindows();
    Step(400);

    GameMatch::lastCrown = 2;
    OpenDialog<WindowContent>(MatchDialogTemplates::kQuitMatchQuestionWindow);
    Capture("match_quit_question.png");
    windows->CloseAllWindows();
    Step(400);

    wallet->SetResourceValue(ResourceType::Missle, 2);
    OpenDialog<WindowContent>(MatchDialogTemplates::kMatchTryAgainWindow);
    Capture("match_try_again.png");
    windows->CloseAllWindows();
    Step(400);

    wallet->SetResourceValue(ResourceType::Crown, 2);
    OpenDialog<WindowContent>(MatchDialogTemplates::kCrownWindow);
    Capture("match_crowns.png");
    // One check at the end covers the four captures of this test.
    EXPECT_EQ(pipeline.failedCaptures(), 0);
}

}  // namespace
}  // namespace Quorvel::testing
