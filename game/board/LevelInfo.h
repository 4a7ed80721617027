#pragma once
// The level file record (ItemGrid.LevelInfo): one JSON object per level, mapped key by key. An
// absent key keeps its default; a key of the wrong type (a text for a number, an object for an
// array, a fraction for a count) is treated as absent and logged with the level number, so any
// text at all maps to a record without throwing.
#include <cstdint>
#include <vector>

#include "engine/codec/Json.h"

namespace Quorvel {

struct LevelInfo {
    struct BorderInfo {
        float x = 0, y = 0;           // world position of the border piece
        float width = 0, height = 0;  // its scale along x and y
        int32_t type = 0;             // a BorderType
    };
    struct GoalInfo {
        int32_t type = 0;  // the goal key, an ItemType
        int32_t count = 0;
    };

    int32_t level = 0;
    int32_t width = 1;
    int32_t height = 1;
    std::vector<BorderInfo> borders;
    // Column-major: the value of cell (x, y) stands at x * height + y.
    std::vector<int32_t> cells;
    std::vector<int32_t> extraItems;
    int32_t startColorCount = -1;
    int32_t colorCount = -1;
    std::vector<GoalInfo> goals;
    int32_t moves = 0;
    std::vector<int32_t> points;
    // The tutorial record, handed on whole; null when the file has none.
    engine::codec::Json tutorial;

    // levelNum only labels the log lines.
    static LevelInfo FromJson(const engine::codec::Json& data, int levelNum);
};

}  // namespace Quorvel
