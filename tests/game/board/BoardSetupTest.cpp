/*
 * Draws shipped levels on a headless device and compares single pixels with the colours expected
 * there. SetUpView has to run first, since it makes the device and camera that the other helpers
 * use. After a level is loaded and settled, Capture steps the frame whose pixels PixelAt then
 * reads.
 */
#include "game/board/BoardSetup.h"

#include <filesystem>

#include "BoardTestSupport.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

namespace Quorvel::testing {
namespace {

class BoardSetupTest : public BoardTest {
protected:
    void SetUpView(float centreX, float centreY) {
        device = engine::RenderDevice::CreateHeadless(540, 960);
        ASSERT_NE(device, nullptr);
        pipeline.Install(*world, *device);
        engine::GameObject& cam = world->CreateObject("Main Camera");
        cam.setTag(engine::Camera::kMainTag);
        cam.transform().setPosition({centreX, centreY, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
    }
    // Detaches the pipeline while the world and the device still exist. The base TearDown is not
    // called, but the base destructor clears the match hook as well.
    void TearDown() override {
        pipeline.Uninstall();
        engine::Screen::Reset();
    }
    // Copies back the frame on every call and truncates the projected point to a whole pixel. Rows
    // are found by pitch, as they may be wider than the picture, and each pixel takes 4 bytes. The
    // point must be on screen, because nothing is clamped.
    engine::Color PixelAt(engine::Vec2 world) {
        const engine::Vec2 p = camera->WorldToScreenPoint({world.x, world.y, 0});
        auto frame = device->ReadPixels();
        const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(p.y) * frame->pitch;
        const uint8_t* px = row + static_cast<size_t>(p.x) * 4;
        return engine::Color::RGBA8(px[0], px[1], px[2]);
    }
    // Sum of the channel differences, alpha ignored: pure red against pure blue gives 2.
    static float Distance(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    std::string Capture(const std::string& name) {
        const std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/" + name;
        // Drops a picture left by an earlier run, so that finding the file afterwards proves this
        // run wrote it.
        std::filesystem::remove(path);
        pipeline.CaptureNextFrame(path);
        Frame();
        return path;
    }

    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderPipeline pipeline;
    engine::Camera* camera = nullptr;
};

TEST_F(BoardSetupTest, ALoadedLevelDrawsItsBlocksInsideItsBorder) {
    SetUpView(4, 4);
    const auto read = engine::AssetFolder::ReadText("levels/level_009.json");
    ASSERT_TRUE(read.ok) << read.error;
    // Replaces the fixture's seed 7 before loading, so draws made from here on repeat from run to
    // run.
    BoardRandom::Seed(3);
    Load(read.text, 9);
    ASSERT_TRUE(Settle());
    const std::string before = Capture("board_level9.png");
    EXPECT_TRUE(std::filesystem::exists(before));

    // The disco ball the file places at the top, and the blocks with their colours.
    EXPECT_EQ(TypeAt(4, 8), ToInt(ItemType::DiscoBall_Red));
    // Samples nine cells, x at 0, 4, 8 and y at 0, 3, 6; those holding something other than a
    // block are passed over.
    for (int x = 0; x < 9; x += 4)
        for (int y = 0; y < 8; y += 3) {
            const Item* piece = At(x, y);
            ASSERT_NE(piece, nullptr);
            if (!piece->isBlock()) continue;
            const engine::Color expected = engine::GeneratedArt::BlockColor(
                engine::GeneratedArt::kBlockColours[static_cast<size_t>(ColourIndexOfBlock(piece->itemType))]);
            // Left of the glyph, inside the tile.
            EXPECT_LT(Distance(PixelAt({x - 0.3f, y + 0.1f}), expected), 0.9f) << "block at " << x << "," << y;
        }
    // Outside the board the scene's background, on the frame line the light outline.
    EXPECT_LT(Distance(PixelAt({-1.3f, 4}), camera->backgroundColor), 0.05f);
    // Cells are centred on whole numbers, so column 0 starts at x = -0.5, right on the outline,
    // while -1.3 lies well outside it.
    EXPECT_GT(PixelAt({-0.5f, 4}).r, 0.6f) << "the outline along the left edge";

    // A few taps on the first group found, then the board again.
    for (int taps = 0, tries = 0; taps < 3 && tries < 81; ++tries) {
        // Walks the cells row by row from the bottom left, so try 10 is cell (1, 1), and stops
        // after three accepted taps or all 81 cells. The board must settle before the next tap, as
        // pieces may still be moving.
        if (Tap(tries % 9, tries / 9)) {
            ++taps;
            ASSERT_TRUE(Settle());
        }
    }
    const std::string after = Capture("board_level9_after_taps.png");
    EXPECT_TRUE(std::filesystem::exists(after));
    ExpectConsistent();
}

TEST_F(BoardSetupTest, HolesShowTheBackgroundInsideTheirOutline) {
    SetUpView(4, 4);
    const auto read = engine::AssetFolder::ReadText("levels/level_014.json");
    ASSERT_TRUE(read.ok) << read.error;
    Load(read.text, 14);
    ASSERT_TRUE(Settle());
    Capture("board_level14.png");
    // TypeAt gives -2 for a hole, so the pixel check below is known to look at one.
    ASSERT_EQ(TypeAt(2, 2), -2);
    EXPECT_LT(Distance(PixelAt({2, 2}), camera->backgroundColor), 0.05f) << "no fill over a hole";
    // Without this, a frame showing nothing but background would pass the hole check too.
    EXPECT_GT(Distance(PixelAt({4, 4}), camera->backgroundColor), 0.3f) << "a block in the middle";
}

}  // namespace
}  // namespace Quorvel::testing
