/*
 * Writes the move count into its label, and only when the count changes.
 */
#include "game/match/display/MoveDisplayer.h"

#include <string>

namespace Quorvel {

void MoveDisplayer::Moves(int moves) {
    if (moves == _moves) return;
    _moves = moves;
    if (engine::Label* label = NumberLabel.get()) label->text = std::to_string(moves);
}

}  // namespace Quorvel
