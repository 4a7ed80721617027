/*
 * Writes a row number to its label when it differs from the stored one.
 */
#include "game/home/pass/IndexColItem.h"

#include <string>

namespace Quorvel {

void IndexColItem::Row(int value) {
    if (value == _Row) return;
    _Row = value;
    if (engine::Label* text = RowNumberText.get()) text->text = std::to_string(value);
}

}  // namespace Quorvel
