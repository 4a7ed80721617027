#pragma once
// Rows and columns: a layout group places its active children one after another with spacing and
// padding, aligned in its rectangle, and optionally sizes them (to their preferred size, or
// stretched to share the space). It runs in every canvas layout pass, so adding, removing, hiding
// or resizing a child re-lays the group in the same frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class RectTransform;

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides what a layout group reads from a child.
class LayoutElement : public Component {
public:
    float preferredWidth = -1;   // < 0: not set
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Component, public LayoutController {
public:
    float spacing = 0;
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Grows or shrinks the group along its axis to fit the children (a scroll view's content).
    bool fitToContent = false;

    bool vertical() const { return vertical_; }
    // The size the children ask for, padding included.
    Vec2 PreferredSize();
    void ApplyLayout() override;

    // What a layout reads as a child's preferred size: a LayoutElement, a nested group, a label's
    // text, an image's sprite; nothing for a plain element.
    static Vec2 PreferredSizeOf(RectTransform& child);

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
