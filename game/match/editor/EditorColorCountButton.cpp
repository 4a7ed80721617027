/*
 * Polls the board each frame and writes a colour count into a label. The subclass changes only
 * ReadCount, so both labels share one Update.
 */
#include "game/match/editor/EditorColorCountButton.h"

#include <string>

#include "engine/ui/Label.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"

namespace Quorvel {

int EditorColorCountButton::ReadCount(const ItemGrid& grid) const { return grid.colorCount; }

int EditorStartColorCountButton::ReadCount(const ItemGrid& grid) const { return grid.startColorCount; }

void EditorColorCountButton::Update() {
    const GameMatch* match = gameMatch.get();
    const ItemGrid* grid = match ? match->itemGrid.get() : nullptr;
    // Without a match or board `_colorCount` stays as it is, so the label is still brought up to
    // date once they are there.
    if (!grid) return;
    const int count = ReadCount(*grid);
    if (count == _colorCount) return;
    _colorCount = count;
    if (engine::Label* label = text.get()) label->text = std::to_string(count);
}

}  // namespace Quorvel
