#pragma once
// Base of the pass dialog's row cells: the row's background colour cycles through BGColors by
// row index, and a row not yet reached is darkened halfway towards black.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Quorvel {

class MembershipColItem : public engine::Component {
public:
    engine::Ref<engine::Image> BGRenderer;
    std::vector<engine::Color> BGColors;

    int Index() const { return _Index; }
    void Index(int value);
    bool IsReached() const { return _IsReached; }
    void IsReached(bool value);

    // The background colour for a row index and reach, as the cell paints it.
    static engine::Color RowColor(const std::vector<engine::Color>& colors, int index, bool reached);

protected:
    void Recolor();

private:
    int _Index = -1;
    bool _IsReached = false;
};

}  // namespace Quorvel
