/*
 * Repaints the cell's background when its row index or reached flag changes, and ignores a call
 * that brings the same value.
 */
#include "game/home/pass/MembershipColItem.h"

namespace Quorvel {

void MembershipColItem::Index(int value) {
    if (value == _Index) return;
    _Index = value;
    Recolor();
}

void MembershipColItem::IsReached(bool value) {
    if (value == _IsReached) return;
    _IsReached = value;
    Recolor();
}

engine::Color MembershipColItem::RowColor(const std::vector<engine::Color>& colors, int index, bool reached) {
    engine::Color c{1, 1, 1, 1};
    // With three colours, index 4 takes colour 1.
    if (!colors.empty() && index >= 0) c = colors[static_cast<size_t>(index) % colors.size()];
    // Alpha moves halfway to opaque: 0.6 becomes 0.8.
    if (!reached) c = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a + (1 - c.a) * 0.5f};
    return c;
}

void MembershipColItem::Recolor() {
    if (engine::Image* bg = BGRenderer.get()) bg->color = RowColor(BGColors, _Index, _IsReached);
}

}  // namespace Quorvel
