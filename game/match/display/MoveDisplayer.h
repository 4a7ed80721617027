#pragma once
// The moves left, in plain digits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class MoveDisplayer : public engine::Component {
public:
    engine::Ref<engine::Label> NumberLabel;
    int _moves = 0;

    int Moves() const { return _moves; }
    void Moves(int moves);
};

}  // namespace Quorvel
