// Headless frames taken in the middle of the specials' effects (a disco ball's rays, rocket halves
// in flight, the rainbow's rings, the boosters), saved as PNG for a person to look at, with the
// pixels that make them what they are checked.
#include "SpecialsTestSupport.h"

#include "tests/game/board/BoardCaptureFixture.h"

namespace Quorvel::testing {
namespace {

class SpecialScreenshotsTest : public BoardCapture<SpecialsTest> {
protected:
    // A 9 x 9 board framed by the camera.
    void LoadBoard(const std::vector<std::array<int, 3>>& placed, int fill = 0) {
        std::vector<int> cells(81, fill);
        for (const auto& [x, y, type] : placed) cells[static_cast<size_t>(x * 9 + y)] = type;
        Load(LevelText(9, 9, cells));
        ASSERT_TRUE(Settle());
        FrameBoard();
    }
    static bool IsBackground(SDL_Color c, engine::Color bg) {
        auto v = [](float f) { return static_cast<int>(f * 255 + 0.5f); };
        return std::abs(c.r - v(bg.r)) <= 6 && std::abs(c.g - v(bg.g)) <= 6 && std::abs(c.b - v(bg.b)) <= 6;
    }
};

TEST_F(SpecialScreenshotsTest, TheRaysOfADiscoBall) {
    // A red ball in the middle; every other column red.
    std::vector<std::array<int, 3>> placed{{4, 4, 12}};
    for (int x = 0; x < 9; x += 2)
        for (int y = 0; y < 9; ++y)
            if (x != 4 || y != 4) placed.push_back({x, y, 3});
    LoadBoard(placed);
    Mark();
    ASSERT_TRUE(Tap(4, 4));
    StepTo(0.4 + 0.06 * 30);
    auto shot = Capture("specials_disco_rays.png");
    // Half-way along the ray to (0,4) the beam lies over the block in (2,4).
    EXPECT_FALSE(IsBackground(PixelAt(*shot, {2, 4, 0}), camera->backgroundColor));
}

TEST_F(SpecialScreenshotsTest, RocketHalvesInFlight) {
    LoadBoard({{4, 4, 8}, {4, 6, 9}});
    Mark();
    ASSERT_TRUE(Tap(4, 4));
    ASSERT_TRUE(Tap(4, 6));
    StepTo(0.7);
    auto shot = Capture("specials_rocket_halves.png");
    const auto halves = Halves(true);
    ASSERT_EQ(halves.size(), 4u);
    for (engine::GameObject* h : halves)
        EXPECT_FALSE(IsBackground(PixelAt(*shot, h->transform().position()), camera->backgroundColor));
    // The cells the halves have passed are empty but held: the background shows there.
    EXPECT_TRUE(IsBackground(PixelAt(*shot, {5.5f, 4.5f, 0}), camera->backgroundColor) ||
                IsBackground(PixelAt(*shot, {5, 4, 0}), camera->backgroundColor));
}

TEST_F(SpecialScreenshotsTest, TheRainbowsRings) {
    LoadBoard({{4, 4, 11}, {5, 4, 14}});
    Mark();
    ASSERT_TRUE(Tap(4, 4));
    StepTo(0.45 + 2.1 + 0.06 * 2 + 0.02);  // three rings gone
    auto shot = Capture("specials_rainbow_rings.png");
    EXPECT_TRUE(IsBackground(PixelAt(*shot, {4.5f, 2.5f, 0}), camera->backgroundColor)) << "inside the rings";
    EXPECT_FALSE(IsBackground(PixelAt(*shot, {0, 0, 0}), camera->backgroundColor)) << "the corner still stands";
}

TEST_F(SpecialScreenshotsTest, TheBoosters) {
    LoadBoard({});
    ASSERT_TRUE(Hammer::Create(*grid, 1, 7, {1, 12, 0}));
    ASSERT_TRUE(BoxingGlove::Create(*grid, 3, 2, -2));
    Step(250);
    auto shot = Capture("specials_hammer_glove.png");
    const auto* glove = world->FindObjectOfType<BoxingGlove>();
    ASSERT_NE(glove, nullptr);
    EXPECT_FALSE(IsBackground(PixelAt(*shot, glove->transform().position()), camera->backgroundColor));
    ASSERT_TRUE(Settle(30000));
    // The anvil would be refused while the glove holds its row: it drops once that is over.
    ASSERT_TRUE(Anvil::Create(*grid, 7, 5));
    Step(400);
    shot = Capture("specials_anvil.png");
    const auto* anvil = world->FindObjectOfType<Anvil>();
    ASSERT_NE(anvil, nullptr);
    EXPECT_FALSE(IsBackground(PixelAt(*shot, anvil->transform().position()), camera->backgroundColor));
}

}  // namespace
}  // namespace Quorvel::testing
