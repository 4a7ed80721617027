// Headless frames of a board holding every obstacle family, at rest and with some of them hit
// once (a crate a layer down, a lamp lit, a lock open, an egg coloured, a serial lamp lit),
// saved as PNG for a person to look at, with the pixels that tell the states apart checked.
#include "ObstaclesTestSupport.h"

#include "tests/game/board/BoardCaptureFixture.h"

namespace Quorvel::testing {
namespace {

class ObstacleScreenshotsTest : public BoardCapture<ObstaclesTest> {
protected:
    // A 9 x 9 board of the placed pieces over random blocks, framed by the camera.
    void LoadBoard(const std::vector<std::array<int, 3>>& placed, const std::vector<std::array<int, 3>>& extras = {}) {
        std::vector<int> cells(81, 0), extra(81, 0);
        for (const auto& [x, y, type] : placed) cells[static_cast<size_t>(x * 9 + y)] = type;
        for (const auto& [x, y, type] : extras) extra[static_cast<size_t>(x * 9 + y)] = type;
        std::string extraText = "\"extraItems\":[";
        for (size_t i = 0; i < extra.size(); ++i) extraText += (i ? "," : "") + std::to_string(extra[i]);
        Load(LevelText(9, 9, cells, extraText + "]"));
        ASSERT_TRUE(Settle());
        FrameBoard();
    }
    // The largest colour difference between two frames over a 5 x 5 grid of points in a cell.
    int CellChange(const SDL_Surface& a, const SDL_Surface& b, int x, int y) const {
        int most = 0;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) {
                const engine::Vec3 p{x + i * 0.18f, y + j * 0.18f, 0};
                most = std::max(most, Distance(PixelAt(a, p), PixelAt(b, p)));
            }
        return most;
    }
};

// Each family in pairs of the same kind, so one of them can be hit and the two compared. Static
// obstacles keep the cells under them empty, so they stand in the lower rows; blocks (some under
// bubbles) fill the rows above.
const std::vector<std::array<int, 3>> kFamilies = {
    // Row 5: balloons, plain and coloured; crates, plain and coloured; a cherry.
    {0, 5, 34}, {1, 5, 35}, {2, 5, 36}, {3, 5, 39}, {4, 5, 41}, {5, 5, 42}, {6, 5, 43}, {7, 5, 46}, {8, 5, 53},
    // Row 4: layered crates, eggs, lamps, honey.
    {0, 4, 48}, {1, 4, 48}, {2, 4, 59}, {3, 4, 59}, {4, 4, 51}, {5, 4, 51}, {6, 4, 52}, {7, 4, 52}, {8, 4, 86},
    // Row 3: locks, gem boxes (closed and opened), honey jar, iron box, cages.
    {0, 3, 54}, {1, 3, 54}, {2, 3, 55}, {3, 3, 61}, {4, 3, 85}, {5, 3, 80}, {6, 3, 104}, {7, 3, 102}, {8, 3, 119},
    // Rows 1-2: a serial lamp group of five (an L) and a lone one; jelly.
    {0, 2, 62}, {1, 2, 62}, {2, 2, 62}, {2, 1, 62}, {3, 1, 62}, {5, 1, 62}, {6, 2, 56}, {7, 2, 56}, {7, 1, 56},
    {0, 1, 2}, {1, 1, 3}, {4, 1, 4}, {6, 1, 5}, {8, 1, 6}, {3, 2, 7}, {4, 2, 2}, {5, 2, 3}, {8, 2, 4},
    // Row 0: more cages.
    {0, 0, 110}, {1, 0, 118}, {2, 0, 120}, {3, 0, 123}, {4, 0, 124}, {5, 0, 101}, {6, 0, 126}, {7, 0, 109}, {8, 0, 122},
};

TEST_F(ObstacleScreenshotsTest, EveryObstacleFamilyAtRestAndHitOnce) {
    LoadBoard(kFamilies, {{1, 7, 33}, {4, 6, 33}, {7, 8, 33}});
    auto shot = Capture("obstacles_at_rest.png");
    // Against an empty board: every obstacle draws in its cell.
    Load(LevelText(9, 9, std::vector<int>(81, 1)));
    auto empty = Capture("obstacles_empty_board.png");
    for (const auto& [x, y, type] : kFamilies)
        EXPECT_GT(CellChange(*shot, *empty, x, y), 60) << "type " << type << " at " << x << "," << y << " draws nothing";

    // One hit each on the right-hand member of each pair, and on part of the serial group.
    LoadBoard(kFamilies, {{1, 7, 33}, {4, 6, 33}, {7, 8, 33}});
    shot = Capture("obstacles_at_rest.png");
    const std::vector<std::pair<int, int>> hit = {{1, 4}, {3, 4}, {5, 4}, {7, 4}, {1, 3}, {0, 2}, {1, 2}};
    for (auto [x, y] : hit) At(x, y)->Explode();
    Step(1100);  // the egg's colour shows after its animation
    auto after = Capture("obstacles_hit_once.png");
    for (auto [x, y] : hit) {
        EXPECT_NE(At(x, y), nullptr) << "one hit leaves " << x << "," << y << " standing";
        EXPECT_GT(CellChange(*shot, *after, x, y), 40) << "the hit at " << x << "," << y << " does not show";
    }
}

}  // namespace
}  // namespace Quorvel::testing
