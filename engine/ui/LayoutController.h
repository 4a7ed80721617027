#pragma once
// A component that sizes or places rectangles (its own or its children's). The canvas layout pass
// calls every enabled controller top-down before elements are positioned, raycast or drawn, so a
// change of screen, content or settings shows in the same frame.
namespace engine {

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout() = 0;
};

}  // namespace engine
