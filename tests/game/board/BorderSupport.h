#pragma once
// Runs the border generator on a loaded board and reads its pieces back as level-file entries.
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/World.h"
#include "game/board/Border.h"
#include "game/board/GridBorderGenerator.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemGrid.h"
#include "game/board/LevelInfo.h"

namespace Quorvel::testing {

// Outline of the board and of its holes, as an authoring run makes it.
inline std::vector<LevelInfo::BorderInfo> GenerateBorders(ItemGrid& grid, bool holesToo = true) {
    engine::GameObject& host = grid.gameObject().CreateChild("BorderGenerator");
    auto& generator = host.AddComponent<GridBorderGenerator>();
    ItemCatalogue::Configure(generator);
    generator.itemGrid = engine::Ref<ItemGrid>(&grid);
    generator.cellType = CellType::Empty;
    generator.Generate(true);
    if (holesToo) {
        generator.cellType = CellType::Filled;
        generator.Generate(false);
    }
    std::vector<LevelInfo::BorderInfo> out;
    for (size_t i = 0; i < host.childCount(); ++i) {
        engine::GameObject* piece = host.child(i);
        if (piece->IsDestroying()) continue;
        const Border* b = piece->GetComponent<Border>();
        const engine::Vec3 p = piece->transform().position();
        const engine::Vec3 s = piece->transform().localScale();
        out.push_back({p.x, p.y, s.x, s.y, static_cast<int32_t>(b->itemType)});
    }
    host.Destroy();
    return out;
}

inline auto Key(const LevelInfo::BorderInfo& b) { return std::make_tuple(b.type, b.x, b.y, b.width, b.height); }

inline void SortBorders(std::vector<LevelInfo::BorderInfo>& v) {
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return Key(a) < Key(b); });
}

}  // namespace Quorvel::testing
