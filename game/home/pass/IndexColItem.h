#pragma once
// The first cell of a pass row: the row's number (pass level), shown from 1.
#include "engine/ui/Label.h"
#include "game/home/pass/MembershipColItem.h"

namespace Quorvel {

class IndexColItem : public MembershipColItem {
public:
    engine::Ref<engine::Label> RowNumberText;

    int Row() const { return _Row; }
    void Row(int value);

private:
    int _Row = 0;
};

}  // namespace Quorvel
