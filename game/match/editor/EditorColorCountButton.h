#pragma once
// The level editor's two colour-count labels: how many block colours the board deals now, and
// how many it dealt at the start of the level. Each label is rewritten only when its count changes;
// a tap on either does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

namespace Quorvel {

class GameMatch;
class ItemGrid;

class EditorColorCountButton : public engine::Component {
public:
    engine::Ref<GameMatch> gameMatch;
    engine::Ref<engine::Label> text;
    int _colorCount = -1;  // below every count, so the first frame writes the label

    void Update() override;
    void OnClick() {}

protected:
    virtual int ReadCount(const ItemGrid& grid) const;
};

class EditorStartColorCountButton : public EditorColorCountButton {
protected:
    int ReadCount(const ItemGrid& grid) const override;
};

}  // namespace Quorvel
