/*
 * Traces outlines around groups of cells and covers board cells with fill tiles, then swaps
 * straight runs for single stretched pieces. Generate drives it: a flood fill collects the groups
 * of the chosen cell type, MakeBorder walks round them and returns the pieces in walking order,
 * and neighbours in that order are merged. The marks in grouped_ are shared by the scan and the
 * flood fill and rebuilt on each run. One run handles one cell type, so outlining both the board
 * and its holes takes two, the second with clearBorders false to keep the first one's pieces.
 */
#include "game/board/GridBorderGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/board/Border.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

using Cell = std::pair<int, int>;

// The flood fill and the outline walk probe neighbours such as x = -1 without range checks and
// rely on the false answer there. A missing board also gives false.
bool GridBorderGenerator::IsCellEqual(int x, int y, CellType type) const {
    const ItemGrid* g = itemGrid.get();
    const CellInfo* cell = g ? g->GetCell(x, y) : nullptr;
    return cell && cell->type == type;
}

// Takes every child, not just pieces from the last run, so anything else parented here goes too.
void GridBorderGenerator::ClearBorders() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i)->Destroy();
}

// The start cell indexes grouped_ directly, so it must lie on the board and grouped_ must already
// have the board's size, as Generate arranges. Cells are appended to the list in visiting order,
// the start cell first.
void GridBorderGenerator::GetCellsAround(int x, int y, std::vector<Cell>& cells, CellType type) {
    // An explicit stack: a large board would otherwise recurse once per cell.
    std::vector<Cell> stack{{x, y}};
    // Cells are marked when pushed, not when popped, so a cell reached from several neighbours
    // enters the stack once.
    grouped_[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        cells.push_back({cx, cy});
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                // Holes join through edges only; a diagonal step needs a hole between them.
                if (type == CellType::Filled && dx != 0 && dy != 0 &&
                    !IsCellEqual(cx + dx, cy, type) && !IsCellEqual(cx, cy + dy, type))
                    continue;
                const int nx = cx + dx, ny = cy + dy;
                // The type test must come first: it is false off the board, which keeps a negative
                // index from reaching grouped_.
                if (!IsCellEqual(nx, ny, type) || grouped_[static_cast<size_t>(nx)][static_cast<size_t>(ny)]) continue;
                grouped_[static_cast<size_t>(nx)][static_cast<size_t>(ny)] = true;
                stack.push_back({nx, ny});
            }
    }
}

// An empty template name means no piece, and callers must cope with null. Pieces are parented to
// this object, which is how ClearBorders finds them.
engine::GameObject* GridBorderGenerator::Place(const std::string& templateName, float x, float y) {
    if (templateName.empty()) return nullptr;
    return world().templates().Instantiate(templateName, &gameObject(), {x, y, 0});
}

void GridBorderGenerator::Generate(bool clearBorders) {
    ItemGrid* g = itemGrid.get();
    if (!g) return;
    if (clearBorders) ClearBorders();
    const int w = g->gridWidth, h = g->gridHeight;

    grouped_.assign(static_cast<size_t>(w), std::vector<bool>(static_cast<size_t>(h), false));
    std::vector<std::vector<Cell>> groups;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!IsCellEqual(x, y, cellType) || grouped_[static_cast<size_t>(x)][static_cast<size_t>(y)]) continue;
            std::vector<Cell> cells;
            GetCellsAround(x, y, cells, cellType);
            const bool touchesEdge = std::any_of(cells.begin(), cells.end(), [w, h](const Cell& c) {
                return c.first == 0 || c.second == 0 || c.first == w - 1 || c.second == h - 1;
            });
            // Filled cells reaching the board's edge lie outside the shape rather than in a hole.
            // Their marks stay set, so the scan does not collect the same region again from its
            // other cells.
            if (cellType == CellType::Filled && touchesEdge) continue;
            groups.push_back(std::move(cells));
            engine::Log::Info("Group: " + std::to_string(groups.size()) + "," + std::to_string(groups.back().size()));
        }

    std::vector<engine::GameObject*> outline = MakeBorder(groups, false, cellType);
    size_t groupedCells = 0;
    for (const auto& group : groups) groupedCells += group.size();
    engine::Log::Info(std::to_string(groupedCells));

    if (cellType == CellType::Empty) {
        std::vector<engine::GameObject*> fills;
        auto empty = [this](int x, int y) { return IsCellEqual(x, y, CellType::Empty); };
        // Tiles sit on a half-cell lattice: one on the cell, one halfway to each matching
        // neighbour right and above, and one at the shared corner only if all four cells match.
        // Cells (3,2) and (4,2) alone give tiles at x = 3, 3.5 and 4.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                if (!empty(x, y)) continue;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                fills.push_back(Place(fill, fx, fy));
                if (empty(x + 1, y)) fills.push_back(Place(fill, fx + 0.5f, fy));
                if (empty(x, y + 1)) fills.push_back(Place(fill, fx, fy + 0.5f));
                if (empty(x + 1, y) && empty(x, y + 1) && empty(x + 1, y + 1))
                    fills.push_back(Place(fill, fx + 0.5f, fy + 0.5f));
            }
        // MergeFillStrips reads the position of each entry, so the nulls from an unset fill name
        // have to go first.
        std::erase(fills, nullptr);
        MergeFillStrips(fills);
    }

    // Consecutive outline pieces of one straight kind become one scaled piece.
    for (size_t i = 0; i < outline.size();) {
        // A piece without a Border component is never merged and ends the run before it, as a
        // change of type does.
        const Border* first = outline[i]->GetComponent<Border>();
        size_t j = i + 1;
        while (j < outline.size() && first && outline[j]->GetComponent<Border>() &&
               outline[j]->GetComponent<Border>()->itemType == first->itemType)
            ++j;
        if (first && j - i >= 2)
            MergeBorders(first->itemType, std::vector<engine::GameObject*>(outline.begin() + static_cast<std::ptrdiff_t>(i),
                                                                          outline.begin() + static_cast<std::ptrdiff_t>(j)));
        i = j;
    }
}

void GridBorderGenerator::MergeFillStrips(std::vector<engine::GameObject*>& fills) {
    ItemGrid* g = itemGrid.get();
    std::map<std::pair<int, int>, engine::GameObject*> byHalfCell;  // (2y, 2x)
    for (engine::GameObject* f : fills) {
        const engine::Vec3 p = f->transform().position();
        // Doubling turns half-cell positions into whole keys, and rounding stops a tiny float
        // error from dropping a tile into the key below. Keying by row first matches the
        // row-by-row scan.
        byHalfCell[{static_cast<int>(std::lround(p.y * 2)), static_cast<int>(std::lround(p.x * 2))}] = f;
    }
    for (int y2 = 0; y2 < 2 * g->gridHeight; ++y2) {
        int x2 = 0;
        while (x2 < 2 * g->gridWidth) {
            if (!byHalfCell.count({y2, x2})) {
                ++x2;
                continue;
            }
            const int first = x2;
            while (byHalfCell.count({y2, x2 + 1})) ++x2;
            const int last = x2;
            ++x2;
            if (last == first) continue;
            // The keys are doubled, so the average of the two ends is halved again. Tiles at x =
            // 3, 3.5 and 4 have keys 6 to 8: the centre is 14 / 4 = 3.5 and the scale is 3, one
            // unit per tile replaced.
            const float cx = static_cast<float>(first + last) / 4.0f;
            engine::GameObject* strip = Place(fill, cx, static_cast<float>(y2) / 2.0f);
            // Without a strip the single tiles stay, so the row keeps its cover.
            if (!strip) continue;
            strip->transform().setLocalScale({static_cast<float>(last - first + 1), 1, 1});
            if (Border* b = strip->GetComponent<Border>()) b->SnapToGrid = false;
            for (int k = first; k <= last; ++k) byHalfCell[{y2, k}]->Destroy();
        }
    }
}

void GridBorderGenerator::MergeBorders(BorderType type, const std::vector<engine::GameObject*>& pieces) {
    const int t = static_cast<int>(type);
    // Only types 1 to 4 are stretched; a run of another type keeps its separate pieces.
    if (t < 1 || t > 4 || pieces.empty()) return;
    ItemGrid* g = itemGrid.get();
    ItemFactory* factory = g ? g->itemFactory.get() : nullptr;
    if (!factory) return;
    float minX = pieces[0]->transform().position().x, maxX = minX;
    float minY = pieces[0]->transform().position().y, maxY = minY;
    for (engine::GameObject* p : pieces) {
        const engine::Vec3 v = p->transform().position();
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    engine::GameObject* merged = factory->CreateBorder(t, &gameObject());
    if (!merged) return;
    const engine::Vec3 start = pieces[0]->transform().position();
    // Types 2 and 4 run along x, 1 and 3 along y. Pieces stand half a cell apart, so four at x =
    // 3, 3.5, 4 and 4.5 become one at 3.75 with scale 1.5 * 2 + 1 = 4. Using the extremes makes
    // the order of pieces within the run irrelevant.
    if (t == 2 || t == 4) {
        merged->transform().setPosition({(minX + maxX) / 2, start.y, 0});
        merged->transform().setLocalScale({(maxX - minX) * 2 + 1, 1, 1});
    } else {
        merged->transform().setPosition({start.x, (minY + maxY) / 2, 0});
        merged->transform().setLocalScale({1, (maxY - minY) * 2 + 1, 1});
    }
    if (Border* b = merged->GetComponent<Border>()) b->SnapToGrid = false;
    for (engine::GameObject* p : pieces) p->Destroy();
}

// Walks with the group on the right-hand side. At each step it tries the diagonal cell on the
// outer side first, then the cell straight ahead, and otherwise turns right on the same cell.
// Testing straight ahead first would cut past cells that jut outwards. Groups beyond kMaxGroups
// get no outline, and a walk ends after kMaxSteps even if it has not closed.
std::vector<engine::GameObject*> GridBorderGenerator::MakeBorder(const std::vector<std::vector<Cell>>& groups,
                                                                 bool startFromRight, CellType type) {
    std::vector<engine::GameObject*> out;
    auto put = [&](const std::string& name, float px, float py) {
        if (engine::GameObject* p = Place(name, px, py)) out.push_back(p);
    };
    auto m = [&](int cx, int cy) { return IsCellEqual(cx, cy, type); };
    const bool holes = type == CellType::Filled;

    for (size_t gi = 0; gi < groups.size() && gi < static_cast<size_t>(kMaxGroups); ++gi) {
        const auto& group = groups[gi];
        Cell start = group.front();
        // The strict comparison keeps the earliest cell on a tie. Generate scans columns from the
        // left and upwards, so its groups start at the lowest cell of their leftmost column, which
        // the closing test below relies on.
        for (const Cell& c : group)
            if (startFromRight ? c.first > start.first : c.first < start.first) start = c;
        int x = start.first, y = start.second;
        // These read x and y at the time of the call, so the pieces of a step must be placed
        // before the walk moves on.
        auto fx = [&](float d) { return static_cast<float>(x) + d; };
        auto fy = [&](float d) { return static_cast<float>(y) + d; };
        put(left, fx(-0.5f), fy(0));
        MoveDirection heading = MoveDirection::Up;
        for (int step = 0; step < kMaxSteps; ++step) {
            switch (heading) {
                case MoveDirection::Up:
                    if (m(x - 1, y + 1)) {
                        // The half variant is for two cells that meet only at a corner, with no
                        // matching cell beside the joint. The other outward turns choose in the
                        // same way.
                        put(m(x, y + 1) ? downLeft : downLeftHalf, fx(-0.5f), fy(0.5f));
                        put(bottom, fx(-1), fy(0.5f));
                        heading = MoveDirection::Left;
                        --x;
                        ++y;
                    } else if (m(x, y + 1)) {
                        put(left, fx(-0.5f), fy(0.5f));
                        put(left, fx(-0.5f), fy(1));
                        ++y;
                    } else {
                        put(leftTop, fx(-0.5f), fy(0.5f));
                        put(top, fx(0), fy(0.5f));
                        heading = MoveDirection::Right;
                    }
                    break;
                case MoveDirection::Right:
                    // Heading right, the cell above never matches, so for holes only the cell
                    // ahead can join the diagonal one by edges. Without it the diagonal cell is
                    // not reached from here, and the walk turns down with a half corner instead.
                    if (m(x + 1, y + 1) && (!holes || m(x + 1, y))) {
                        put(left, fx(0.5f), fy(1));
                        put(m(x + 1, y) ? rightUp : rightUpHalf, fx(0.5f), fy(0.5f));
                        heading = MoveDirection::Up;
                        ++x;
                        ++y;
                    } else if (m(x + 1, y)) {
                        put(top, fx(1), fy(0.5f));
                        put(top, fx(0.5f), fy(0.5f));
                        ++x;
                    } else {
                        put(right, fx(0.5f), fy(0));
                        put(holes && IsCellEqual(x + 1, y + 1, CellType::Filled) ? rightTopHalf : rightTop, fx(0.5f),
                            fy(0.5f));
                        heading = MoveDirection::Down;
                    }
                    break;
                case MoveDirection::Down:
                    if (m(x + 1, y - 1)) {
                        put(m(x, y - 1) ? downRight : downRightHalf, fx(0.5f), fy(-0.5f));
                        put(top, fx(1), fy(-0.5f));
                        heading = MoveDirection::Right;
                        ++x;
                        --y;
                    } else if (m(x, y - 1)) {
                        put(right, fx(0.5f), fy(-0.5f));
                        put(right, fx(0.5f), fy(-1));
                        --y;
                    } else {
                        put(rightBottom, fx(0.5f), fy(-0.5f));
                        put(bottom, fx(0), fy(-0.5f));
                        heading = MoveDirection::Left;
                    }
                    break;
                case MoveDirection::Left:
                    if (m(x - 1, y - 1)) {
                        put(m(x - 1, y) ? leftDown : leftDownHalf, fx(-0.5f), fy(-0.5f));
                        put(right, fx(-0.5f), fy(-1));
                        heading = MoveDirection::Down;
                        --x;
                        --y;
                    } else if (m(x - 1, y)) {
                        put(bottom, fx(-1), fy(-0.5f));
                        put(bottom, fx(-0.5f), fy(-0.5f));
                        --x;
                    } else {
                        put(leftBottom, fx(-0.5f), fy(-0.5f));
                        put(left, fx(-0.5f), fy(0));
                        heading = MoveDirection::Up;
                    }
                    break;
                case MoveDirection::None: break;
            }
            // Coming back to the start cell heading left leaves only its bottom-left corner, since
            // the first piece placed already covers its left side. A lone cell closes after three
            // steps, Up, Right and Down, with eight pieces: four sides and four corners.
            if (heading == MoveDirection::Left && x == start.first && y == start.second) {
                put(m(x - 1, y - 1) ? leftBottomHalf : leftBottom, fx(-0.5f), fy(-0.5f));
                break;
            }
        }
    }
    return out;
}

}  // namespace Quorvel
