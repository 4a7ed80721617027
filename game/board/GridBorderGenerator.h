#pragma once
// Authoring tool: lays the border pieces of a loaded board's layout under its own object, the
// outline walked clockwise around each group of cells and fill tiles under the board cells,
// straight runs merged into single scaled pieces. Its output is what a level file's borders
// record; nothing calls it while a level is played.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class ItemGrid;

class GridBorderGenerator : public engine::Component {
public:
    enum class MoveDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    static constexpr int kMaxGroups = 199;
    static constexpr int kMaxSteps = 500;

    engine::Ref<ItemGrid> itemGrid;
    // Template names of the pieces.
    std::string top, left, right, bottom;
    std::string leftTop, rightTop, rightTopHalf, leftBottom, leftBottomHalf, rightBottom;
    std::string rightUp, rightUpHalf, downRight, downRightHalf, leftDown, leftDownHalf, downLeft, downLeftHalf;
    std::string fill;
    // Empty outlines the board, Filled the holes inside it.
    CellType cellType = CellType::Empty;

    void Generate(bool clearBorders);
    void ClearBorders();
    // The group of (x, y): board cells join with all eight neighbours, holes with four.
    void GetCellsAround(int x, int y, std::vector<std::pair<int, int>>& cells, CellType type);
    // False outside the board.
    bool IsCellEqual(int x, int y, CellType type) const;
    std::vector<engine::GameObject*> MakeBorder(const std::vector<std::vector<std::pair<int, int>>>& groups,
                                                bool startFromRight, CellType type);
    void MergeBorders(BorderType type, const std::vector<engine::GameObject*>& pieces);

private:
    engine::GameObject* Place(const std::string& templateName, float x, float y);
    void MergeFillStrips(std::vector<engine::GameObject*>& fills);
    std::vector<std::vector<bool>> grouped_;
};

}  // namespace Quorvel
